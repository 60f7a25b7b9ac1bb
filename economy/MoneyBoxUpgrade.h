#pragma once
// MoneyBoxUpgrade: the money box's upgrade zone (its unlock action gives it the box's `id`). Each
// level sets the box's capacity, held by the saver and handed on to the deposit:
//
//   level      0    1    2     3     4     5     6    7     8     9 (top)
//   capacity   500  750  1000  1500  2000  2500  900  1000  1100  1200
//   price      150  250  500   1000  1500  2000  400  500   550   -
// The table falls from 2500 to 900 at level 6; the deposit keeps its content when the capacity
// drops below it and takes nothing until the capacity is above it again. The saver's maxLevel
// (scene) can stop the upgrades earlier (5 keeps the box from shrinking). Below the top every level
// fires the box animator's "LevelUp" trigger.
//
// Stored (level-scoped): "MoneySaver", "level_capacity", default "0_300".
// Event "MoneyBoxUpgrade" + id per purchase; eventName "UpgradeMoneyBox".
#include <string>

#include "economy/UpgradeAction.h"

namespace eng {
class Animator;
}

namespace fp {

class MoneySaver;
class MoneyBoxDeposit;

class MoneyBoxUpgrade : public eng::ComponentOf<MoneyBoxUpgrade, UpgradeAction> {
public:
    static inline const std::string kEventString = "UpgradeMoneyBox";

    std::string capacity = "500,750,1000,1500,2000,2500,900,1000,1100,1200";
    std::string cost = "150,250,500,1000,1500,2000,400,500,550";
    int id = 0;                                  // given by the money box's unlock action
    eng::Ref<MoneySaver> moneySaver;             // the capacity holder (scene; else the level's)
    eng::Ref<MoneyBoxDeposit> moneyBoxDeposit;   // the deposit (scene; else the level's)
    eng::Ref<eng::Animator> animator;            // the money box's animator (scene)

    MoneyBoxUpgrade() { eventString = kEventString; }

    // "moneyImage", "maxText", "levelText", "id", "moneySaver", "moneyBoxDeposit", "animator",
    // "capacity", "cost"
    void fields(eng::FieldVisitor& v) override;

    // ---- IAction ----
    void Check() override;   // "MoneySaver" into the saver and the deposit; the current level silently
    void Result() override;  // one level more, with its event

    void LevelUp(int L, bool isStarting);

private:
    void giveCapacity(int value);
};

}  // namespace fp
