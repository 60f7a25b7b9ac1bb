/*
 * Lays out a character's carried pile, takes money notes out of it, and keeps the player's coin
 * total on screen and in storage. Changes of the total go through SetCoin(), which wake() also
 * calls to show the loaded amount. Layout is separate from membership: the methods that take notes
 * out of items do not move the rest, so SortItems() has to run afterwards to close the gaps and
 * refresh the full sign. Pile, sign and counter share the engine's tween manager, so a running
 * tween is cancelled or checked for before a new one starts.
 */
#include "player/PlayerInventory.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/CheckBuying.h"
#include "engine/Saturating.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/EventLog.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/Tween.h"
#include "engine/UIText.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectType.h"
#include "frame/SoundManager.h"
#include "player/PlayerManager.h"

namespace fp {

namespace {

// Level-scoped reads and writes go through the level's manager; a scene without one (a test rig,
// a menu) still keeps the key in the plain store.
int readLevelInt(eng::Engine& e, const keys::IntKey& k) {
    if (GameManager::gm) return GameManager::gm->GetDeletableInt(k);
    return e.prefs().getInt(k.name, k.def);
}

void writeLevelInt(eng::Engine& e, std::string_view key, int value) {
    if (GameManager::gm) {
        GameManager::gm->AddDeletableInt(key, value);
        return;
    }
    e.prefs().setInt(key, value);
}

bool isMoney(const eng::Ref<ObjectType>& t) { return t && t->type == Types::Money; }

}  // namespace

void PlayerInventory::fields(eng::FieldVisitor& v) {
    v.field("isPlayer", isPlayer);
    v.field("maxItem", maxItem);
    v.field("item", item);
    v.field("item2", item2);
    v.field("itemPos", itemPos);
    v.field("moneyStackHeight", moneyStackHeight);
    v.field("moneyStackWidth", moneyStackWidth);
    v.field("sideWayStack", sideWayStack);
    v.field("maxItemSign", maxItemSign);
    v.field("pickupItemSound", pickupItemSound);
    v.field("dropItemSound", dropItemSound);
    v.field("pickupMoney", pickupMoney);
    v.field("dropMoneySound", dropMoneySound);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void PlayerInventory::wake() {
    // Workers stop here, so their source stays empty and PlaySound() falls back to the shared
    // player unless other code sets one.
    if (!isPlayer) return;
    playerManager = get<PlayerManager>();
    source = get<eng::AudioSource>();
    if (eng::Object* t = world().findWithTag("UIMoneyText")) moneyText = t->get<eng::UIText>();
    coin = readLevelInt(engine(), keys::PlayerMoney);
    checkBuying = world().findObjectOfType<CheckBuying>();
    if (readLevelInt(engine(), keys::IsNewLevel) == 1) {
        // Clearing the flag keeps the next load of the same level from emptying the money box
        // again.
        writeLevelInt(engine(), keys::IsNewLevel.name, 0);
        // A new level starts with an empty money box.
        engine().prefs().setInt(keys::DepositMoney.name, 0);
    }
    SetCoin(coin);
}

void PlayerInventory::start() { boxPickupTimer = 0; }

void PlayerInventory::update() {
    if (boxPickupTimer <= kBoxTimerHold) boxPickupTimer += time().deltaTime;
}

// ---- wallet -------------------------------------------------------------------------------------

void PlayerInventory::SetCoin(int newCoin) {
    coin = newCoin;
    if (eng::UIText* text = moneyText.get(); text && text->object().activeInHierarchy()) {
        eng::Object& o = text->object();
        eng::TweenManager& tweens = engine().tweens();
        // The pulse grows to 1.2 times the current scale and back, 0.1 s each way. Starting
        // another one midway would take the enlarged scale as its base, and the counter would stay
        // too big.
        if (!tweens.isTweening(&o)) tweens.scale(&o, o.localScale() * 1.2f, 0.1f).loops(2, eng::LoopType::PingPong);
        text->setText(std::to_string(coin));
    }
    if (isPlayer) {
        // Money changed: every open, unfinished pay-in zone shows again.
        if (!checkBuying) checkBuying = CheckBuying::shared;
        if (CheckBuying* c = checkBuying.get()) c->CheckBuy();
    }
    writeLevelInt(engine(), keys::PlayerMoney.name, coin);
}

bool PlayerInventory::WithdrawMoney() {
    if (coin <= 0) return false;
    SetCoin(coin - 1);
    return true;
}

void PlayerInventory::AddDebugMoney(int addedMoney) { SetCoin(eng::saturatedAdd(coin, addedMoney)); }

// ---- the pile -----------------------------------------------------------------------------------

int PlayerInventory::MoneyItemCount() const {
    return static_cast<int>(std::count_if(items.begin(), items.end(), isMoney));
}

void PlayerInventory::PlaySound(const std::string& clip) {
    if (clip.empty()) return;
    if (eng::AudioSource* s = source.get()) {
        s->playOneShot(clip);
        engine().events().write("sound", {{"clip", clip}});
    } else if (SoundManager::SharedInstance) {
        SoundManager::SharedInstance->PlaySound(clip);
    }
}

void PlayerInventory::SortItems() {
    eng::TweenManager& tweens = engine().tweens();
    // Bad scene values would divide by zero; a pile of one note per layer and block is the safe reading.
    const float W = std::max(1.0f, moneyStackWidth);
    const float H = std::max(1.0f, moneyStackHeight);
    const float spacing = sideWayStack ? 0.8f : 0.4f;

    nonMoneyItems = 0;
    pos = itemPos;
    int block = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        ObjectType* it = items[index].get();
        if (!it) continue;
        const float i = static_cast<float>(index);
        if (it->type != Types::Money) {
            ++nonMoneyItems;
            pos.x = itemPos.x;
            // The height is added before placing, so an item at the very bottom sits one
            // objectHeight above itemPos.
            pos.y += it->objectHeight;
            // A triple ring is deep: it and everything above it up to the next note stand one unit back.
            if (it->type == Types::TRIPLERING) pos.z = itemPos.z - 1;
        } else {
            // The column comes from the index in the whole list, not from a count of notes, so
            // goods and empty entries below a note also shift its column.
            const float c = std::fmod(i, W);
            if (index > 0 && c == 0) pos.y += it->objectHeight;  // a new layer
            // With W 2 and H 10, index 20 starts block 1: the layer step just added is overwritten
            // by the base height, and z falls from +0.2 to -0.3 relative to itemPos. This test
            // must therefore come after the layer step.
            if (index > 0 && std::fmod(i, H * W) == 0) {         // a new block
                ++block;
                pos.y = itemPos.y;
            }
            // With W 2 and a spacing of 0.4 the two columns lie at -0.4 and 0 from itemPos.x.
            pos.x = itemPos.x + c * spacing - std::trunc(W / 2) * spacing;
            pos.z = itemPos.z - 0.5f * static_cast<float>(block) + 0.2f;
            if (!sideWayStack) it->object().setLocalRotation(eng::Quat(1, 0, 0, 0));
        }
        eng::Object& o = it->object();
        tweens.cancel(&o);
        if (tweens.runningCount() >= static_cast<std::size_t>(kTweenLimit))
            o.setLocalPosition(pos);
        else
            tweens.localMove(&o, pos, GameManager::objectMoveTime);
    }
    // Notes are left out of this test, so money alone does not make the pile full.
    showFullSign(nonMoneyItems >= maxItem);
}

void PlayerInventory::showFullSign(bool full) {
    if (!isPlayer) return;
    eng::Object* sign = maxItemSign.get();
    if (!sign) return;
    eng::TweenManager& tweens = engine().tweens();
    if (!full) {
        // The bob loops without end, so it has to be cancelled before the sign is hidden.
        tweens.cancel(sign);
        sign->setActive(false);
        return;
    }
    sign->setActive(true);
    sign->setLocalPosition(eng::Vec3(0, pos.y + 1.7f, 0));
    // The layout can run many times while the pile is full; the check keeps a second endless bob
    // from starting.
    if (!tweens.isTweening(sign)) tweens.localMoveY(sign, pos.y + 1.8f, 1.0f).loops(-1, eng::LoopType::PingPong);
}

// ---- money leaving the pile ---------------------------------------------------------------------

eng::Object* PlayerInventory::FindLastMoney() {
    // currentStackedMoney is left as it is here, unlike in MoveAllMoney().
    for (std::size_t k = items.size(); k-- > 0;) {
        if (!isMoney(items[k])) continue;
        eng::Object* note = &items[k]->object();
        engine().tweens().cancel(note);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(k));
        note->setParent(nullptr);
        return note;
    }
    return nullptr;
}

void PlayerInventory::MoveAllMoney(eng::Object* moneyTarget, int MoveAmount) {
    eng::TweenManager& tweens = engine().tweens();
    const eng::Vec3 to = moneyTarget ? moneyTarget->position() : eng::Vec3(0);
    int sent = 0;
    // Walking down from the top keeps k valid, since erasing an entry shifts only those above it,
    // which were already visited.
    for (std::size_t k = items.size(); k-- > 0;) {
        if (!isMoney(items[k])) continue;
        eng::Object* note = &items[k]->object();
        tweens.cancel(note);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(k));
        note->setParent(nullptr);
        if (PlayerManager* pm = playerManager.get()) pm->currentStackedMoney -= 1;
        if (sent < kMaxFlyingNotes && moneyTarget) {
            eng::Ref<eng::Object> flying(note);
            // The callback holds a Ref and tests it, since the note may be destroyed during the
            // flight.
            tweens.move(note, to, kNoteFlightTime).onComplete([flying] {
                if (flying) flying->setActive(false);
            });
        } else {
            note->setActive(false);
        }
        ++sent;
        if (MoveAmount > 0 && sent == MoveAmount) break;
    }
}

void PlayerInventory::CloseAllMoney() {
    for (auto& t : items)
        if (isMoney(t)) t->object().setActive(false);
}

void PlayerInventory::CloseObject(eng::Object* o) {
    if (o) o->setActive(false);
}

}  // namespace fp
