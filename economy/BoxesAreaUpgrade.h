#pragma once
// BoxesAreaUpgrade: the box supply's upgrade zone. Each level shortens the delay between two boxes
// of the level's box area:
//
//   level        0    1    2     3    4 (top)
//   delay, s     1.5  1.0  0.95  0.9  0.85      (speed[L] × 0.01)
//   price        100  150  200   250  -
// The box area's maxLevel (scene) can stop the upgrades earlier. A zone marked dontCheck (the
// first level's tutorial opens it itself) stays out of the open-zone list.
//
// Stored (level-scoped): "BoxesArea", "level_hundredths", default "0_150", the record the box area
// reads at its start. Event "UpgradeSupply" per purchase; eventName "UpgradeSupply".
#include <string>

#include "economy/UpgradeAction.h"

namespace fp {

class BoxzoneManager;

class BoxesAreaUpgrade : public eng::ComponentOf<BoxesAreaUpgrade, UpgradeAction> {
public:
    static inline const std::string kEventString = "UpgradeSupply";

    std::string speed = "150,100,95,90,85";   // hundredths of a second
    std::string cost = "100,150,200,250";
    eng::Ref<BoxzoneManager> boxzoneManager;  // the box area (scene; else the level's first)

    BoxesAreaUpgrade() { eventString = kEventString; }

    // "moneyImage", "maxText", "levelText", "boxzoneManager", "speed", "cost"
    void fields(eng::FieldVisitor& v) override;

    // ---- IAction ----
    void Check() override;   // "BoxesArea" into the box area; the current level silently
    void Result() override;  // one level more, with its event

    void LevelUp(int L, bool isStarting);
};

}  // namespace fp
