/*
 * Picks one of the character's models from the owned skins in the save and makes it the player's
 * body. UpdatePlayerSkin collects the owned kinds, lets ChooseSkin turn them into an index,
 * switches the models, then writes the chosen animator, skates and hand items into the
 * PlayerManager on the same object. Boost and skate state is read back from that player last, so a
 * swap in mid-game keeps both.
 */
#include "player/PlayerSkinManager.h"

#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "frame/AutoSave.h"
#include "player/LeftHandContainer.h"
#include "player/PlayerManager.h"
#include "player/RightHandContainer.h"

namespace fp {

void PlayerSkinManager::PlayerSkin::fields(eng::FieldVisitor& v) {
    v.field("skinInfo", skinInfo);
    v.field("skinAnimator", skinAnimator);
    v.field("mySkate1", mySkate1);
    v.field("mySkate2", mySkate2);
}

void PlayerSkinManager::fields(eng::FieldVisitor& v) {
    v.field("playerSkins", playerSkins);
    v.field("specialSkin", specialSkin);
    v.field("dumbleLeft", dumbleLeft);
    v.field("dumbleRight", dumbleRight);
}

void PlayerSkinManager::wake() { playerManager = get<PlayerManager>(); }

// Each owned skin with a model overwrites the choice, so the last one wins; one without a model
// leaves it alone. The special skin ends the search: with 2, 7, 5 owned and 7 special, 5 is never
// looked at.
int PlayerSkinManager::ChooseSkin(const std::vector<int>& owned) const {
    int chosen = -1;
    for (int skin : owned) {
        for (std::size_t i = 0; i < playerSkins.size(); ++i)
            if (playerSkins[i].skinInfo == skin) chosen = static_cast<int>(i);
        if (skin == specialSkin) break;
    }
    return chosen;
}

namespace {
void show(const eng::Ref<eng::Object>& o, bool on) {
    if (eng::Object* p = o.get()) p->setActive(on);
}

// Puts a dumbbell into a hand: under the container, at its origin, unturned.
void holdIn(eng::Object* dumbbell, eng::Object& hand) {
    if (!dumbbell) return;
    dumbbell->setParent(&hand, false);
    dumbbell->setLocalPosition(eng::Vec3(0));
    dumbbell->setLocalRotation(eng::Quat(1, 0, 0, 0));
}
}  // namespace

void PlayerSkinManager::UpdatePlayerSkin(int /*selectedSkin*/) {
    const AutoSave* save = AutoSave::instance;
    if (!save || save->_playerSkins.empty() || playerSkins.empty()) return;
    std::vector<int> owned;
    owned.reserve(save->_playerSkins.size());
    for (const SkinData& s : save->_playerSkins) owned.push_back(s.skinType);

    // Owned skins without a model (a damaged save) keep the first model rather than none.
    int chosen = ChooseSkin(owned);
    if (chosen < 0) chosen = 0;
    const PlayerSkin& skin = playerSkins[static_cast<std::size_t>(chosen)];
    eng::Animator* model = skin.skinAnimator.get();
    // Compared by animator, not by index, so an entry sharing the chosen model does not hide it.
    for (const PlayerSkin& s : playerSkins)
        if (eng::Animator* a = s.skinAnimator.get(); a && a != model) a->object().setActive(false);
    if (model) model->object().setActive(true);

    // Falls back to a lookup when wake has not filled the reference yet.
    PlayerManager* player = playerManager ? playerManager.get() : get<PlayerManager>();
    if (!player) return;
    player->mySkate1 = skin.mySkate1;
    player->mySkate2 = skin.mySkate2;
    player->anim = skin.skinAnimator;
    if (!model) return;

    // The hands: the dumbbells move in; the containers say what this model holds.
    if (auto* left = model->object().getInChildren<LeftHandContainer>(true)) {
        holdIn(dumbleLeft.get(), left->object());
        // With no item the old leftItem stays set, so the flag must be checked before leftItem is
        // used.
        player->holdItemInLeftHand = left->hasItem;
        if (left->hasItem) player->leftItem = left->item;
    }
    if (auto* right = model->object().getInChildren<RightHandContainer>(true)) {
        holdIn(dumbleRight.get(), right->object());
        player->holdItemInRightHand = right->hasItem;
        if (right->hasItem) player->rightItem = right->item;
    }
    // A capacity boost that runs keeps the dumbbell pose on the new model.
    if (player->capacityBonusCount > 0) {
        // The hands hold dumbbells during the boost, so the model's own items are hidden.
        if (player->holdItemInLeftHand) show(player->leftItem, false);
        if (player->holdItemInRightHand) show(player->rightItem, false);
        // Layer weights belong to each animator, so the new one needs its own.
        model->setLayerWeight(1, 1);
    }

    if (player->hasSkate) {
        show(skin.mySkate1, true);
        show(skin.mySkate2, true);
        model->setBool("hasRollerBlade", true);
    }
}

}  // namespace fp
