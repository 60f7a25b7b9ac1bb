/*
 * Shows one task and carries out its claim. The menu sets the row's state, fills it through
 * SetData and then calls Draw, which turns the state into visible parts. A claim runs from the
 * button message through the rewarded video to Claimed, which updates the row and its saved
 * record, asks the progression manager for the reward and has the menu redraw the page.
 */
#include "progression/ProgressItem.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PublishingServices.h"
#include "engine/UIButton.h"
#include "engine/UIImage.h"
#include "engine/UISlider.h"
#include "engine/UIText.h"
#include "frame/AutoSave.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "progression/ProgressGiftMenu.h"
#include "progression/ProgressMission.h"
#include "progression/ProgressionManager.h"
#include "progression/RewardedAdUIManager.h"

namespace fp {

namespace {
// Calls setActive only on a real change, so repeated redraws leave parts that are already right
// untouched; an empty reference is skipped.
void show(const eng::Ref<eng::Object>& o, bool on) {
    if (eng::Object* x = o.get(); x && x->activeSelf() != on) x->setActive(on);
}
}  // namespace

void ProgressItem::fields(eng::FieldVisitor& v) {
    v.field("levelText", levelText);
    v.field("descriptionText", descriptionText);
    v.field("rewardText", rewardText);
    v.field("icon", icon);
    v.field("statusText", statusText);
    v.field("progressBar", progressBar);
    v.field("doneMark", doneMark);
    v.field("notDoneGroup", notDoneGroup);
    v.field("barGroup", barGroup);
    v.field("currentMarker", currentMarker);
    v.field("claimButton", claimButton);
}

// Copies the id and level, which the claim and the marker need later, and leaves state alone: the
// caller sets that separately.
void ProgressItem::SetData(const ProgressMission& mission, int progress) {
    id = mission.missionId;
    level = mission.level;
    if (eng::UIText* t = levelText.get()) t->text = "Level " + std::to_string(level);
    if (eng::UIText* t = descriptionText.get()) t->text = mission.missionDescription;
    if (eng::UIText* t = rewardText.get()) t->text = mission.reward.rewardDescription;
    if (eng::UIImage* i = icon.get()) i->sprite = mission.missionIcon;
    SetProgress(progress, mission.neededAmount);
}

void ProgressItem::SetProgress(int progress, int neededAmount) {
    if (eng::UIText* t = statusText.get()) t->text = std::to_string(progress) + "/" + std::to_string(neededAmount);
    if (eng::UISlider* bar = progressBar.get()) {
        // (100 ÷ goal) × progress ÷ 10: a bar of 0..10 is full at the goal.
        const float goal = neededAmount > 0 ? static_cast<float>(neededAmount) : 1.0f;
        bar->setValue(100.0f / goal * static_cast<float>(progress) / 10.0f);
    }
}

void ProgressItem::Draw(int playerLevel) {
    const bool atLevel = level == playerLevel;
    // The defaults describe a row that is not done and has everything else off, so each case names
    // just its differences.
    bool done = false, notDone = true, barOn = false, current = false, claimOn = false;
    switch (state) {
    case ProgressItemState::notcompleted: barOn = true; current = atLevel; break;
    case ProgressItemState::completed: current = atLevel; claimOn = true; break;
    case ProgressItemState::claim: done = true; notDone = false; claimOn = true; break;
    case ProgressItemState::claimWithAd: done = true; notDone = false; break;
    case ProgressItemState::passed: claimOn = true; break;
    }
    show(doneMark, done);
    show(notDoneGroup, notDone);
    show(barGroup, barOn);
    show(currentMarker, current);
    if (eng::UIButton* b = claimButton.get()) {
        b->interactable = claimOn;
        eng::Ref<eng::Object> button(&b->object());
        show(button, claimOn);
    }
}

bool ProgressItem::IsClaimable() const {
    return state == ProgressItemState::completed || state == ProgressItemState::claim ||
           state == ProgressItemState::passed;
}

bool ProgressItem::IsClaimed() const {
    return state == ProgressItemState::claim || state == ProgressItemState::claimWithAd;
}

// The video ends later through a callback, which holds a reference instead of a bare pointer and
// checks that the row still exists. A video that was not completed changes nothing.
void ProgressItem::CalimWithAd() {
    eng::PublishingServices& services = engine().services();
    if (!services.rewardedVideoAvailable()) {
        if (RewardedAdUIManager* unavailable = RewardedAdUIManager::instance) unavailable->OpenPopUP();
        return;
    }
    eng::Ref<ProgressItem> self(this);
    services.showRewardedVideo([self](bool completed) {
        if (ProgressItem* row = self.get(); row && completed) row->Claimed();
    });
}

// The claimed check comes first, so a second claim of the same task sends no event and gives no
// second reward. The row's state must change before the menu redraws, because UpdateUI counts and
// draws from it.
void ProgressItem::Claimed() {
    ProgressionManager* tasks = ProgressionManager::instance;
    if (tasks && tasks->IsClaimed(id)) return;  // claimed meanwhile (from the pop-up)
    // The event carries the task's level, not its id: a level 3 task sends "Progress 3 Claimed
    // with Ad".
    if (CustomEventManager* events = CustomEventManager::SharedInstance)
        events->SendCustomEvent("Progress " + std::to_string(level) + " Claimed with Ad", false);
    if (GameManager* gm = GameManager::gm) gm->adTimer = 0;
    state = ProgressItemState::claimWithAd;
    // Records are matched by task id, not by position, since a row does not know its own index.
    if (AutoSave* save = AutoSave::instance)
        for (ProgressGiftData& r : save->_progressGiftData)
            if (r.progressID == id) r.state = ProgressItemState::claimWithAd;
    if (tasks) {
        tasks->GiveReward(id, true);
        if (ProgressGiftMenu* menu = tasks->progressGiftMenu.get()) menu->UpdateUI();
    }
}

// Returning false tells the caller that the message was not handled here; the argument is ignored.
bool ProgressItem::receiveMessage(const std::string& method, const std::string& /*arg*/) {
    if (method != "CalimWithAd") return false;
    CalimWithAd();
    return true;
}

}  // namespace fp
