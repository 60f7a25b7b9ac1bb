/*
 * Reduces the saved skate skins to one kind and switches the listed pairs on or off to match. The
 * owned kinds come from the save record on every call, so a new skin must be in the record before
 * UpdateSkateSkins runs.
 */
#include "player/SkateSkinManager.h"

#include "engine/Fields.h"
#include "engine/Object.h"
#include "frame/AutoSave.h"
#include "player/PlayerManager.h"

namespace fp {

void SkateSkinManager::SkateSkin::fields(eng::FieldVisitor& v) {
    v.field("skinType", skinType);
    v.field("mySkate1", mySkate1);
    v.field("mySkate2", mySkate2);
}

void SkateSkinManager::fields(eng::FieldVisitor& v) {
    v.field("skateSkins", skateSkins);
    v.field("specialSkin", specialSkin);
}

void SkateSkinManager::wake() { playerManager = get<PlayerManager>(); }

void SkateSkinManager::start() { UpdateSkateSkins(0); }

int SkateSkinManager::ChooseSkin(const std::vector<int>& owned) const {
    // With looks for 6, 7 and 8 and specialSkin 8, owned {6, 7} gives 7, while {6, 8, 7} stops at
    // 8.
    int chosen = -1;
    for (int skin : owned) {
        for (const SkateSkin& s : skateSkins)
            if (s.skinType == skin) chosen = skin;
        // Tested outside the look search, so an owned specialSkin without a pair also ends the
        // loop and leaves the earlier match standing.
        if (skin == specialSkin) break;
    }
    return chosen;
}

void SkateSkinManager::UpdateSkateSkins(int /*selectedSkin*/) {
    const AutoSave* save = AutoSave::instance;
    if (!save || save->_skateSkins.empty() || skateSkins.empty()) return;
    std::vector<int> owned;
    owned.reserve(save->_skateSkins.size());
    for (const SkinData& s : save->_skateSkins) owned.push_back(s.skinType);

    int chosen = ChooseSkin(owned);
    if (chosen < 0) chosen = skateSkins.front().skinType;
    for (const SkateSkin& s : skateSkins) {
        const bool on = s.skinType == chosen;
        if (eng::Object* o = s.mySkate1.get()) o->setActive(on);
        if (eng::Object* o = s.mySkate2.get()) o->setActive(on);
    }
}

}  // namespace fp
