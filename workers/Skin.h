#pragma once
// Skin: one look a worker can wear, a record of the worker template's skin list (serverSkins of
// CarrierSkinManager, PumperSkinManager and CashierSkinManager), and the choice all three make.
//
// The owned worker skins are the save record's lists carrierSkins, pumperSkins and cashierSkins
// (AutoSave); a first run owns the special skin (1) of each kind.
#include <vector>

#include "engine/Fields.h"
#include "engine/Ref.h"
#include "frame/GameSave.h"

namespace eng {
class Animator;
class Object;
}  // namespace eng

namespace fp {

// The skin kinds of the three workers; the player's skin kinds live with the player.
namespace SkinDatabaseTypes {
enum carrierSkinTypes : int { carrierDefault = 0, carrierSpecial = 1 };
enum pumperSkinTypes : int { pumperDefault = 0, pumperSpecial = 1 };
enum cashierSkinTypes : int { cashierDefault = 0, cashierSpecial = 1 };
}  // namespace SkinDatabaseTypes

struct Skin {
    int skinInfo = 0;                        // the skin kind (0 default, 1 special)
    eng::Ref<eng::Animator> skinAnimator;    // the animator of the skin's model; its object is the model
    eng::Ref<eng::Object> mySkate1;          // the skin's two skates (not used for the cashier)
    eng::Ref<eng::Object> mySkate2;

    // "skinInfo", "skinAnimator", "mySkate1", "mySkate2"
    void fields(eng::FieldVisitor& v);
};

// The skin choice: nothing (-1) when `owned` is empty. Otherwise, for each owned kind in order,
// every record of that kind has its model shown and becomes the chosen index, every other record
// has its model hidden (and, `withSkates`, both its skates); an owned special kind (`special`)
// ends the choice after its pass. Returns the chosen index (0 when no record matched).
int chooseSkin(std::vector<Skin>& serverSkins, const std::vector<SkinData>& owned, int special, bool withSkates);

// A carrier or pumper on skates: both skates shown, the animator bool "HasRollerBlade" set, and the
// body (the worker's second child) raised to local (0, 0.272, 0), up on the skates.
void rideOnSkates(eng::Object& worker, eng::Animator* anim, eng::Object* skate1, eng::Object* skate2);
inline constexpr float kSkateLift = 0.272f;  // world units the body stands higher on skates

// Carriers and pumpers ride on skates while the game manager's worker speed factor is above 1
// (its default without a game manager).
bool workersRideOnSkates();

// The skin steps of a walking worker (CarrierServer, PumperServer), written once because the two
// kinds differ only in their types: chooseSkin with skates; then, unless nothing was chosen or
// there is no `worker`, the worker takes the chosen record's animator and skates, and rides on them
// (workersRideOnSkates).
template <class Worker>
void wearWalkerSkin(std::vector<Skin>& serverSkins, const std::vector<SkinData>& owned, int special, Worker* worker) {
    const int chosen = chooseSkin(serverSkins, owned, special, true);
    if (chosen < 0 || !worker) return;
    if (static_cast<std::size_t>(chosen) < serverSkins.size()) {
        const Skin& s = serverSkins[static_cast<std::size_t>(chosen)];
        worker->anim = s.skinAnimator;
        worker->leftSkate = s.mySkate1;
        worker->rightSkate = s.mySkate2;
    }
    if (workersRideOnSkates())
        rideOnSkates(worker->object(), worker->anim.get(), worker->leftSkate.get(), worker->rightSkate.get());
}

}  // namespace fp
