/*
 * Records a newly gained skin and then refreshes what displays it. UpdateSkins works in a fixed
 * order: the working list, the save record, the disk, the display. The working lists are filled
 * once from the save record, by start or by an earlier UpdateSkins, and copied_ keeps the later of
 * the two from filling them again.
 */
#include "player/SkinManager.h"

#include "engine/Object.h"
#include "engine/World.h"
#include "frame/AutoSave.h"
#include "frame/GameManager.h"
#include "player/PlayerSkinManager.h"
#include "player/SkateSkinManager.h"
#include "production/ProductSkinManager.h"

namespace fp {

SkinManager* SkinManager::instance = nullptr;

namespace {
// Keeps order and duplicates, as recordsOf does on the way back; the order matters because
// ChooseSkin goes through the owned skate skins in sequence.
std::vector<int> kindsOf(const std::vector<SkinData>& list) {
    std::vector<int> out;
    out.reserve(list.size());
    for (const SkinData& s : list) out.push_back(s.skinType);
    return out;
}

std::vector<SkinData> recordsOf(const std::vector<int>& kinds) {
    std::vector<SkinData> out;
    out.reserve(kinds.size());
    for (int k : kinds) out.push_back(SkinData{k});
    return out;
}
}  // namespace

void SkinManager::wake() {
    instance = this;
    playerSkinManager = world().findObjectOfType<PlayerSkinManager>(true);
    skateSkinManager = world().findObjectOfType<SkateSkinManager>(true);
}

void SkinManager::start() {
    if (!copied_) copyOwnedLists();
}

void SkinManager::onDestroy() {
    // Another manager may have registered itself since this one woke; its registration must
    // survive.
    if (instance == this) instance = nullptr;
}

void SkinManager::copyOwnedLists() {
    copied_ = true;
    const AutoSave* save = AutoSave::instance;
    if (!save) return;
    playerSkins = kindsOf(save->_playerSkins);
    floatSkins = kindsOf(save->_floatSkins);
    skateSkins = kindsOf(save->_skateSkins);
}

void SkinManager::UpdateSkins(int skinType, int skinInfo) {
    // Both switches below treat whatever is neither skate nor float as a player skin, so other
    // values have to be turned away here.
    if (skinType != kPlayer && skinType != kFloat && skinType != kSkate) return;
    // A claim before this manager's start must add to what is owned, not to an empty copy.
    if (!copied_) copyOwnedLists();
    AutoSave* save = AutoSave::instance;

    switch (skinType) {
        case kSkate:
            skateSkins.push_back(skinInfo);
            // The whole list replaces the saved one: owned {6, 8} plus a new 7 is stored as {6, 8,
            // 7}.
            if (save) save->_skateSkins = recordsOf(skateSkins);
            break;
        case kFloat:
            floatSkins.push_back(skinInfo);
            if (save) save->_floatSkins = recordsOf(floatSkins);
            break;
        default:
            playerSkins.push_back(skinInfo);
            if (save) save->_playerSkins = recordsOf(playerSkins);
            break;
    }
    // On the disk before anything else happens: the reward was paid for (often with a video).
    if (save) save->SaveData();

    switch (skinType) {
        case kSkate:
            // Needs the record written above, since UpdateSkateSkins reads the owned kinds from
            // AutoSave and ignores its argument.
            if (SkateSkinManager* s = skateSkinManager.get()) s->UpdateSkateSkins(skinInfo);
            break;
        case kFloat:
            if (GameManager* gm = GameManager::gm)
                for (const eng::Ref<ProductSkinManager>& pump : gm->productSkinManagers)
                    if (ProductSkinManager* p = pump.get()) p->UpdateFloatSkins(skinInfo);
            break;
        default:
            if (PlayerSkinManager* p = playerSkinManager.get()) p->UpdatePlayerSkin(skinInfo);
            break;
    }
}

}  // namespace fp
