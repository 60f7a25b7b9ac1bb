/*
 * Hands pooled boxes to bearers and runs a separate cool-down display for the player. GetItem
 * checks the bearer's own timer and flag, then starts HandOver, which stacks the box and holds the
 * flag until the flight ends. HandOver also restarts the display that update advances; the display
 * does not decide when a box is given. Both sides use EffectiveDelay, so a boost affects them
 * alike.
 */
#include "production/BoxzoneManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/SpriteLabel.h"
#include "engine/Tween.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectPool.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "production/LevelStore.h"

namespace fp {

namespace {
constexpr float kBoxStep = 0.15f;  // world units between boxes flying onto a bearer's stack
}

void BoxzoneManager::fields(eng::FieldVisitor& v) {
    v.field("gettinObjectDelay", gettinObjectDelay);
    v.field("maxLevel", maxLevel);
    v.field("coolDownImage", coolDownImage);
}

void BoxzoneManager::start() {
    if (production::isAdScene()) return;
    objectMoveTime = GameManager::objectMoveTime;
    const std::string record = production::readLevelString(engine(), keys::BoxesArea.name, keys::BoxesArea.def);
    const auto f = production::recordFields(record);
    level = production::recordInt(f, 0, 0);
    const float hundredths = production::recordFloat(f, 1, -1);
    // The default of -1 marks a missing or unreadable delay, so those cases end here together with
    // negative numbers.
    if (hundredths < 0) {
        std::fprintf(stderr, "floatpark: warning: stored \"%s\" = \"%s\" is not a box supply record; using \"%s\"\n",
                     std::string(keys::BoxesArea.name).c_str(), record.c_str(),
                     std::string(keys::BoxesArea.def).c_str());
        gettinObjectDelay = 1.5f;
        return;
    }
    gettinObjectDelay = hundredths * 0.01f;
}

float BoxzoneManager::EffectiveDelay() const {
    const float multiple = production::boxMultiple();
    const float d = std::clamp(gettinObjectDelay, kMinDelay, kMaxDelay);
    return multiple > 0 ? d / multiple : d;
}

// ---- the hand-over ------------------------------------------------------------------------------

void BoxzoneManager::GetItem(PlayerInventory& player) {
    if (player.gettingItem) return;
    if (player.boxPickupTimer < EffectiveDelay()) return;
    startRoutine(HandOver(&player));
}

eng::Routine BoxzoneManager::HandOver(eng::Ref<PlayerInventory> player) {
    PlayerInventory& bearer = *player;
    bearer.gettingItem = true;

    // The display only runs while a further box would still fit after this one.
    const int count = static_cast<int>(bearer.items.size());
    // With maxItem 5 the display starts at 0 to 3 carried items; at 4, this box fills the stack.
    if (bearer.isPlayer && count < bearer.maxItem - 1) {
        currentTime = 0;
        if (!imageShown()) showImage(true);
        gettingItem = true;
    }

    eng::Object* box = ObjectPool::SharedInstance ? ObjectPool::SharedInstance->GetPooledObject(ObjectPool::kBox)
                                                  : nullptr;
    ObjectType* boxType = box ? box->get<ObjectType>() : nullptr;
    if (boxType) {
        box->setActive(true);
        box->setPosition(object().position());
        box->setParent(bearer.item.get());
        box->setLocalRotation(eng::Quat(1, 0, 0, 0));
        // The end point is in the holder's space, so the box is parented first. With 2 items
        // already carried it lands 0.3 above itemPos.
        engine().tweens().localMove(box, bearer.itemPos + eng::kUp * (kBoxStep * static_cast<float>(count)),
                                    objectMoveTime);
        if (bearer.isPlayer) bearer.PlaySound(bearer.pickupItemSound);
        bearer.items.push_back(boxType);
        // Reset only when a box was given, so an empty pool does not cost the bearer another full
        // wait.
        bearer.boxPickupTimer = 0;
    } else if (box) {
        box->setActive(false);  // a pool slot without an item component gives nothing
    }

    co_await eng::seconds(objectMoveTime);
    // The bearer may be gone after the flight, so the Ref is tested again instead of using
    // `bearer`.
    if (player) player->gettingItem = false;
}

// ---- the cool-down display ----------------------------------------------------------------------

void BoxzoneManager::update() {
    if (!gettingItem) return;
    currentTime += time().deltaTime;
    const float d = EffectiveDelay();
    if (currentTime < d) {
        // CloseLoadingUI hides the image but leaves the count running, so a player who returns in
        // time sees it again, already partly filled.
        if (!imageShown() && playerInside) showImage(true);
        if (eng::SpriteLabel* image = coolDownImage.get()) image->fillAmount = currentTime / d;
        return;
    }
    gettingItem = false;
    currentTime = 0;
    if (imageShown()) showImage(false);
}

void BoxzoneManager::CloseLoadingUI() {
    playerInside = false;
    showImage(false);
}

bool BoxzoneManager::imageShown() const {
    const eng::SpriteLabel* image = coolDownImage.get();
    return image && image->object().activeSelf();
}

void BoxzoneManager::showImage(bool on) {
    if (eng::SpriteLabel* image = coolDownImage.get()) image->object().setActive(on);
}

}  // namespace fp
