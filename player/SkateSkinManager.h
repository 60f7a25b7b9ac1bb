#pragma once
// SkateSkinManager: shows the skate look the player owns. Every look is a pair of objects, one in
// each of a model's two skates (mySkate1, mySkate2 of PlayerSkinManager's models), so a pair is
// listed once per player model. The choice, from the owned skate skins (the save record's
// skateSkins) in their saved order: the look of specialSkin whenever it is owned, otherwise that of
// the last owned skate skin; every other pair is hidden. The skates themselves show only while the
// player wears them (PlayerManager::PutOnSkate, PlayerSkinManager).
//
// With no owned skate skin nothing changes; owned skins of which no pair exists (a damaged save)
// leave the first look shown.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "player/SkinManager.h"

namespace fp {

class PlayerManager;

class SkateSkinManager : public eng::ComponentOf<SkateSkinManager> {
public:
    // One skate look inside one model's skates.
    struct SkateSkin {
        int skinType = SkinDatabaseTypes::SKATEDEFAULT;  // the skate skin kind of this look
        eng::Ref<eng::Object> mySkate1, mySkate2;        // the look in the left and the right skate
        void fields(eng::FieldVisitor& v);               // "skinType", "mySkate1", "mySkate2"
    };

    std::vector<SkateSkin> skateSkins;                   // the looks (scene)
    int specialSkin = SkinDatabaseTypes::SKATEGOLDEN;    // shown whenever owned (scene)
    eng::Ref<PlayerManager> playerManager;               // on the same object, found at wake-up

    // "skateSkins", "specialSkin"
    void fields(eng::FieldVisitor& v) override;
    void wake() override;
    void start() override;  // UpdateSkateSkins

    // Shows the chosen look (see above). The argument is not used. Called at start and whenever a
    // skate skin is added.
    void UpdateSkateSkins(int selectedSkin);
    // The skate skin kind shown for the owned skins `owned` (in their saved order); -1 when no
    // look matches.
    int ChooseSkin(const std::vector<int>& owned) const;
};

}  // namespace fp
