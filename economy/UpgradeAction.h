#pragma once
// UpgradeAction: what every upgrade zone's action has in common. An upgrade zone is a pay-in zone
// (Purchase, marked isUpgrade) that is paid again and again, each payment raising one level of its
// target; the zone shows the next level's price and "LV" with the level, and at the top level its
// max sign instead, taking no more money.
//
// The pattern of one level L (LevelUp in each class):
//   below the top (L is in the cost table and the target is below its maxLevel):
//       apply the values of level L; price := cost[L] through UpdatePrice(cost[L], true), which on
//       its first call in the scene takes off what was already paid into the zone; "LV" + L
//   at the top: apply the values of level L; hide the price, money icon and level text; show the
//       max sign; the zone is finished
//   then write the stored record and, unless starting, send the class's event.
// Check() runs from the zone's start while isCheck is clear (the game manager leaves upgrade zones
// to their own start): it puts the zone into the open-zone list, loads the stored record into the
// target and applies its level silently. Result() raises the level by one. Records and tables:
// economy/UpgradeTable.h (a damaged record reads as its default).
#include <string>
#include <string_view>

#include "economy/IAction.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class TextLabel;
}

namespace fp {

class Purchase;

class UpgradeAction : public eng::Component, public IAction {
public:
    eng::Ref<Purchase> purchase;           // the zone on this object, taken by Check()
    eng::Ref<eng::Object> moneyImage;      // the money icon beside the price, hidden at the top (scene)
    eng::Ref<eng::Object> maxText;         // the max sign, shown at the top (scene)
    eng::Ref<eng::TextLabel> levelText;    // "LV" + the level (scene)
    bool isCheck = false;                  // Check() has run
    std::string eventString;               // fixed per class; copied into eventName at start

    // eventName, then Check() unless it has run.
    void start() override;
    const std::string& eventName() const override { return eventName_; }

protected:
    // "moneyImage", "maxText", "levelText"
    void commonFields(eng::FieldVisitor& v);
    // purchase := the zone on this object; the zone joins the open-zone list unless it is listed.
    void TakeZone(bool addToOpenZones = true);
    // Below the top: the zone asks `cost` (less what was paid into it, once per scene) and shows
    // "LV" + shownLevel.
    void ShowNextLevel(int cost, int shownLevel);
    // At the top: price, money icon and level text hidden, max sign shown, the zone finished.
    void ShowTopLevel();
    // The class's analytics event, counted as a player action.
    void SendEvent(std::string_view name);

private:
    std::string eventName_;
};

}  // namespace fp
