#pragma once
// PlayerUpgrade: the carry capacity upgrade zone. Each level raises the base capacity of the
// player's stack; the player carries that plus the 2 extra items of every game and its bonuses
// (PlayerManager::UpdateMaxItemAmount).
//
//   level     0    1    2    3    4     5     6     7     8     9      10 (top)
//   capacity  3    4    5    6    7     8     9     10    11    12     13
//   price     100  200  400  800  1200  1600  2500  5000  8000  12000  -
// The player's maxLevel (scene, 3 unless set) can stop the upgrades earlier.
//
// Stored: "Player" (plain preference, kept for the whole game), "level_capacity", default "0_3";
// written before the capacity is recomputed, since the player reads its capacity from it.
// Event "UpgradePlayer" per purchase; eventName "UpgradePlayer". At the top the zone's bubble hides.
#include <string>

#include "economy/UpgradeAction.h"

namespace fp {

class PlayerManager;

class PlayerUpgrade : public eng::ComponentOf<PlayerUpgrade, UpgradeAction> {
public:
    static inline const std::string kEventString = "UpgradePlayer";

    // Tables (a tutorial may shorten the cost table, then Check() again).
    std::string capacity = "3,4,5,6,7,8,9,10,11,12,13";
    std::string cost = "100,200,400,800,1200,1600,2500,5000,8000,12000";
    eng::Ref<PlayerManager> player;   // the object tagged "Player", found by Check()

    PlayerUpgrade() { eventString = kEventString; }

    // "moneyImage", "maxText", "levelText", "capacity", "cost"
    void fields(eng::FieldVisitor& v) override;

    // ---- IAction ----
    // Loads "Player" into the player (level, capacity) and shows the current level silently.
    void Check() override;
    // One level more, with its event.
    void Result() override;

    // Applies level `L` (see UpgradeAction.h); `isStarting` sends no event.
    void LevelUp(int L, bool isStarting);
};

}  // namespace fp
