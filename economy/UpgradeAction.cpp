/*
 * Shared steps for upgrade zones: start() sets the event name and runs the derived class's Check()
 * if needed, and the helpers drive the Purchase zone and its labels. TakeZone() has to run before
 * the Show methods, since they reach the zone through the reference it sets.
 */
#include "economy/UpgradeAction.h"

#include <string>

#include "economy/OpenZones.h"
#include "economy/Purchase.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/TextLabel.h"
#include "frame/CustomEventManager.h"

namespace fp {

void UpgradeAction::commonFields(eng::FieldVisitor& v) {
    v.field("moneyImage", moneyImage);
    v.field("maxText", maxText);
    v.field("levelText", levelText);
}

void UpgradeAction::start() {
    eventName_ = eventString;
    if (!isCheck) Check();
}

void UpgradeAction::TakeZone(bool addToOpenZones) {
    purchase = get<Purchase>();
    if (addToOpenZones) listOpenZone(purchase.get());
}

void UpgradeAction::ShowNextLevel(int cost, int shownLevel) {
    // Zone and label are handled apart, so the level text is still written when there is no zone.
    if (Purchase* zone = purchase.get()) {
        zone->price = cost;
        zone->UpdatePrice(cost, true);
    }
    if (eng::TextLabel* t = levelText.get()) t->text = "LV" + std::to_string(shownLevel);
}

void UpgradeAction::ShowTopLevel() {
    Purchase* zone = purchase.get();
    if (zone)
        if (eng::TextLabel* price = zone->priceText.get()) price->object().setActive(false);
    if (moneyImage) moneyImage->setActive(false);
    if (levelText) levelText->object().setActive(false);
    if (maxText) maxText->setActive(true);
    // SlideUpgrade also gets here when it loads a top-level record, so the finished state is
    // rebuilt from the level.
    if (zone) zone->isFinish = true;
}

void UpgradeAction::SendEvent(std::string_view name) {
    if (CustomEventManager* events = CustomEventManager::SharedInstance) events->SendCustomEvent(name, true);
}

}  // namespace fp
