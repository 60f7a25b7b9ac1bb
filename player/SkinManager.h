#pragma once
// SkinManager: the level's door for new skins. A task reward that is a skin (a player, float or
// skate look) comes here; the skin joins the owned list of its kind, the save file is written at
// once (a game killed right after the claim keeps the skin), and whatever shows that kind of skin
// is refreshed: the player's model (PlayerSkinManager), the skates (SkateSkinManager) or the floats
// of every unlocked pump (GameManager::productSkinManagers, ProductSkinManager).
//
// The owned lists are the save record's playerSkins, floatSkins and skateSkins (AutoSave). A first
// run owns player skins 0 and 9, float skin 3 and skate skins 6 and 8. A skin already owned is
// appended again; the choice of what is shown does not change for it.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

// Every skin kind the game knows. Player skins are 0, 1, 2 and 9; float skins 3, 4 and 5; skate
// skins 6, 7 and 8.
namespace SkinDatabaseTypes {
enum skinType : int {
    PLAYERDEFAULT = 0,
    PLAYERAQUAMAN = 1,
    PLAYERPIRATE = 2,
    FLOATDEFAULT = 3,
    FLOATDONUT = 4,
    FLOATRAINBOW = 5,
    SKATEDEFAULT = 6,
    SKATEFLAME = 7,
    SKATEGOLDEN = 8,
    PLAYERASTRONAUT = 9,
};
}  // namespace SkinDatabaseTypes

class PlayerSkinManager;
class SkateSkinManager;

class SkinManager : public eng::ComponentOf<SkinManager> {
public:
    // What a skin reward dresses (the reward's skin kind).
    enum SkinKind : int { kPlayer = 0, kFloat = 1, kSkate = 2 };

    static SkinManager* instance;                 // the running level's, set when it wakes

    eng::Ref<PlayerSkinManager> playerSkinManager;  // on the player, found at wake-up
    eng::Ref<SkateSkinManager> skateSkinManager;    // on the player, found at wake-up
    // Working copies of the owned lists, taken from the save record at start (or by the first
    // UpdateSkins before it) and written back to it with every new skin.
    std::vector<int> playerSkins, floatSkins, skateSkins;

    void wake() override;       // instance = this; finds the two skin managers (inactive ones too)
    void start() override;      // copies the owned lists from the save record
    void onDestroy() override;

    // Adds `skinInfo` to the owned list of `skinType` (0 player, 1 float, 2 skate), writes the list
    // back to the save record, writes the save file and refreshes what shows that kind. Any other
    // `skinType` is ignored.
    void UpdateSkins(int skinType, int skinInfo);
    // The same for a reward record of the task list (its `skinType` and `skinInfo` fields).
    template <class Reward>
    void UpdateSkins(const Reward& reward) {
        UpdateSkins(static_cast<int>(reward.skinType), static_cast<int>(reward.skinInfo));
    }

private:
    void copyOwnedLists();
    bool copied_ = false;
};

}  // namespace fp
