/*
 * Draws one calendar row from its state and turns its two button presses into claims. A press
 * arrives by name in receiveMessage, is checked against the state and goes on to the menu's
 * GetReward, which sets the new state and has the row redrawn. The claim methods themselves only
 * read the state, so the menu stays the one place where a claim is decided.
 */
#include "progression/RewardedItem.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PublishingServices.h"
#include "engine/UIButton.h"
#include "engine/UIImage.h"
#include "engine/UIText.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "progression/RewardedAdUIManager.h"
#include "progression/RewardedMenu.h"

namespace fp {

void RewardedItem::fields(eng::FieldVisitor& v) {
    v.field("rewardImage", rewardImage);
    v.field("rewardDay", rewardDay);
    v.field("rewardDescription", rewardDescription);
    v.field("claimImage", claimImage);
    v.field("claimButton", claimButton);
    v.field("claimWithAddButton", claimWithAddButton);
    v.field("tomorrowMarker", tomorrowMarker);
    v.field("doneMark", doneMark);
    v.field("notDoneGroup", notDoneGroup);
    v.field("currentMarker", currentMarker);
    v.field("state", state);
    v.field("dayData", dayData);
}

// The names have to match the ones wired to the buttons in the scene; for other names false is
// returned and nothing happens.
bool RewardedItem::receiveMessage(const std::string& method, const std::string&) {
    if (method == "ClaimFree") {
        ClaimFree();
        return true;
    }
    if (method == "ClaimWithAd") {
        ClaimWithAd();
        return true;
    }
    return false;
}

// The text on screen comes first, so the analytics event names the day as the player saw it.
// Without a text part it is built from dayData: 3 gives "Day 3".
std::string RewardedItem::dayText() const {
    if (const eng::UIText* t = rewardDay.get()) return t->text;
    return "Day " + std::to_string(dayData);
}

void RewardedItem::SetTexts(const DailyReward& record) {
    if (eng::UIText* t = rewardDay.get()) t->text = "Day " + std::to_string(record.day);
    if (eng::UIText* t = rewardDescription.get()) t->text = record.rewardDescription;
    // A record without a picture leaves the sprite the row already has.
    if (eng::UIImage* i = rewardImage.get(); i && !record.rewardedImage.empty()) i->sprite = record.rewardedImage;
}

void RewardedItem::Draw() {
    const bool current = state == RewardedItemState::current;
    const bool passed = state == RewardedItemState::passed;
    const bool claimed = state == RewardedItemState::claimed;
    if (eng::UIButton* b = claimButton.get()) {
        b->object().setActive(current);
        b->interactable = current;
    }
    if (eng::UIButton* b = claimWithAddButton.get()) {
        b->object().setActive(passed);
        b->interactable = passed;
    }
    if (eng::Object* o = claimImage.get()) o->setActive(claimed);
    if (eng::Object* o = currentMarker.get()) o->setActive(current);
    if (eng::Object* o = doneMark.get()) o->setActive(claimed);
    if (eng::Object* o = notDoneGroup.get()) o->setActive(true);
}

void RewardedItem::ShowTomorrow(bool on) {
    if (eng::Object* o = tomorrowMarker.get()) o->setActive(on);
}

void RewardedItem::ClaimFree() {
    // A second press after the claim finds the state claimed and ends here.
    if (state != RewardedItemState::current) return;
    // The claim is on the disk before the analytics hear of it.
    const std::string event = "Daily Reward " + dayText() + " Claimed";
    // GetReward asks for the save before it returns, so the event has to stay below this call.
    if (RewardedMenu* m = menu.get()) m->GetReward(dayData);
    if (CustomEventManager* events = CustomEventManager::SharedInstance) events->SendCustomEvent(event, false);
}

void RewardedItem::ClaimWithAd() {
    if (state != RewardedItemState::passed) return;
    eng::PublishingServices& services = engine().services();
    if (!services.rewardedVideoAvailable()) {
        if (RewardedAdUIManager* popup = RewardedAdUIManager::instance) popup->OpenPopUP();
        return;
    }
    // Off while the video plays, so that a second press cannot ask for another one. Only a
    // cancelled video turns it on again here; after a completed one the redraw hides the button.
    if (eng::UIButton* b = claimWithAddButton.get()) b->interactable = false;
    // The video may end after the row is destroyed, so the callback holds a Ref it can test
    // instead of a bare pointer.
    eng::Ref<RewardedItem> self(this);
    services.showRewardedVideo([self](bool completed) {
        RewardedItem* row = self.get();
        if (!row) return;  // the scene went meanwhile
        if (!completed) {
            if (eng::UIButton* b = row->claimWithAddButton.get()) b->interactable = true;
            return;
        }
        const std::string event = "Daily Reward " + row->dayText() + " Claimed with Ad";
        if (GameManager* gm = GameManager::gm) gm->adTimer = 0;
        if (RewardedMenu* m = row->menu.get()) m->GetReward(row->dayData);
        if (CustomEventManager* events = CustomEventManager::SharedInstance) events->SendCustomEvent(event, false);
    });
}

}  // namespace fp
