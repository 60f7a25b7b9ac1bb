#pragma once
// PlayerSkinManager: shows one of the character's skin models and makes the player use it. Each
// model is a whole figure under the player's body with its own animator, its own pair of skates and
// a hand container in each hand (LeftHandContainer, RightHandContainer).
//
// The choice, from the owned player skins (the save record's playerSkins) in their saved order:
// the model of specialSkin whenever it is owned, otherwise that of the last owned skin that has a
// model. The player (PlayerManager) then takes the chosen model's animator (for every animation
// parameter from then on), its two skates and the hands: the capacity boost's dumbbells move into
// the model's hand containers, and the containers say what the model holds (holdItemIn...Hand,
// leftItem, rightItem). Wearing the skate, the player keeps it on: the new model's skates show and
// its animator gets "hasRollerBlade". A capacity boost that runs keeps its pose on the new model.
//
// With no owned player skin nothing changes. Owned skins of which no model exists (a damaged save)
// leave the first model shown rather than a player without a body.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "player/SkinManager.h"

namespace eng {
class Animator;
}  // namespace eng

namespace fp {

class PlayerManager;

class PlayerSkinManager : public eng::ComponentOf<PlayerSkinManager> {
public:
    // One skin model of the character.
    struct PlayerSkin {
        int skinInfo = SkinDatabaseTypes::PLAYERDEFAULT;  // the skin kind this model shows
        eng::Ref<eng::Animator> skinAnimator;              // the model's animator; its object is the model
        eng::Ref<eng::Object> mySkate1, mySkate2;          // the model's two skates
        void fields(eng::FieldVisitor& v);                 // "skinInfo", "skinAnimator", "mySkate1", "mySkate2"
    };

    std::vector<PlayerSkin> playerSkins;                     // the models (scene)
    int specialSkin = SkinDatabaseTypes::PLAYERASTRONAUT;    // shown whenever owned (scene)
    eng::Ref<eng::Object> dumbleLeft, dumbleRight;           // the capacity boost's dumbbells (scene)
    eng::Ref<PlayerManager> playerManager;                   // on the same object, found at wake-up

    // "playerSkins", "specialSkin", "dumbleLeft", "dumbleRight"
    void fields(eng::FieldVisitor& v) override;
    void wake() override;

    // Shows the chosen model and hands it to the player (see above). The argument is not used.
    // Called by the player's start and whenever a player skin is added.
    void UpdatePlayerSkin(int selectedSkin);
    // Index into playerSkins of the model for the owned skins `owned` (in their saved order); -1
    // when no model matches.
    int ChooseSkin(const std::vector<int>& owned) const;
};

}  // namespace fp
