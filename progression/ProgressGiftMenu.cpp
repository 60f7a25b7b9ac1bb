/*
 * Builds the task rows once and keeps them in step with the task table and the saved progress
 * records. GenereateUI copies the rows and passes on to UpdateUIData, which writes each task's
 * state into its record and its row, and that ends in UpdateUI, which draws the rows and derives
 * the counts, the notice and the bar. Rows, records and missions are matched by position, so their
 * order must stay the same.
 */
#include "progression/ProgressGiftMenu.h"

#include <string>

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/UIButton.h"
#include "engine/UISlider.h"
#include "engine/UIText.h"
#include "engine/VerticalLayout.h"
#include "engine/World.h"
#include "frame/AutoSave.h"
#include "progression/ProgressItem.h"
#include "progression/ProgressMission.h"
#include "progression/ProgressionManager.h"
#include "progression/RewardedNotify.h"
#include "progression/RewardedPopup.h"
#include "progression/RewardedTapController.h"

namespace fp {

void ProgressGiftMenu::fields(eng::FieldVisitor& v) {
    v.field("rowTemplate", rowTemplate);
    v.field("content", content);
    v.field("pageBar", pageBar);
    v.field("claimedText", claimedText);
    v.field("rewardedPopup", rewardedPopup);
}

void ProgressGiftMenu::GenereateUI(const std::vector<ProgressMission>& allMissions) {
    ProgressItem* templ = rowTemplate.get();
    eng::VerticalLayout* list = content.get();
    if (items.empty() && templ && list) {
        items.reserve(allMissions.size());
        for (std::size_t i = 0; i < allMissions.size(); ++i) {
            eng::Object& row = list->addRowFrom(templ->object());
            const std::string number = std::to_string(i + 1);
            row.name = "TaskRow" + number;
            ProgressItem* item = row.get<ProgressItem>();
            // Stored even when the copy has no ProgressItem, because skipping it would shift every
            // later row against its mission.
            items.emplace_back(item);  // rows stay in table order, by position
            if (!item) continue;
            if (eng::UIButton* b = item->claimButton.get()) b->object().name = "TaskClaim" + number;
            row.setActive(true);
        }
        list->layout();
    }
    UpdateUIData();
}

void ProgressGiftMenu::UpdateUIData() {
    ProgressionManager* tasks = ProgressionManager::instance;
    if (!tasks) return;
    const std::vector<ProgressMission>& missions = tasks->allMissions;
    std::vector<ProgressGiftData>* records = AutoSave::instance ? &AutoSave::instance->_progressGiftData : nullptr;
    // Grows the records but never shrinks them, so that index i below is valid for each mission.
    if (records && records->size() < missions.size()) records->resize(missions.size());
    for (std::size_t i = 0; i < missions.size(); ++i) {
        // The state is read before record i is overwritten with it, and the record is written even
        // when no row exists for the task.
        const ProgressItemState state = tasks->StoredState(i);
        if (records) (*records)[i] = {missions[i].missionId, state};
        if (i >= items.size()) continue;
        ProgressItem* item = items[i].get();
        if (!item) continue;
        item->state = state;
        item->SetData(missions[i], tasks->ShownProgress(i, state));
    }
    UpdateUI();
}

// Draws from the state each row already holds and does not recompute it, so a caller that changes
// a row's state must do so first. A row in state claim adds to both counts, so they can overlap.
void ProgressGiftMenu::UpdateUI() {
    const ProgressionManager* tasks = ProgressionManager::instance;
    const int playerLevel = tasks ? tasks->playerLevel : 1;
    claimableCount = 0;
    claimedCount = 0;
    for (const eng::Ref<ProgressItem>& ref : items) {
        ProgressItem* item = ref.get();
        if (!item) continue;
        item->Draw(playerLevel);
        if (item->IsClaimable()) ++claimableCount;
        if (item->IsClaimed()) ++claimedCount;
    }
    RaiseNotice(claimableCount > 0);
    if (eng::UISlider* bar = pageBar.get())
        bar->setValue(static_cast<float>(PageBarValue(claimedCount, static_cast<int>(items.size()))));
    if (eng::UIText* t = claimedText.get()) t->text = std::to_string(claimedCount);
}

// With 30 tasks, 29 claimed give 290 ÷ 30 = 9 and 30 claimed give 10, so rounding down keeps the
// bar short of full until the last claim.
int ProgressGiftMenu::PageBarValue(int claimed, int tasks) {
    // claimed × 10 ÷ tasks, not (100 ÷ tasks) × claimed ÷ 10: that drops the remainder of 100 ÷ tasks
    // and never reaches 10 for, say, 30 tasks all claimed.
    return tasks > 0 ? claimed * kPageBarRange / tasks : 0;
}

// Only the id of the record is used, to look up its mission. The window's page is set first, even
// if no pop-up or mission is found and nothing opens.
void ProgressGiftMenu::ShowPopUp(const ProgressGiftData& record, int index) {
    if (RewardedTapController* window = world().findObjectOfType<RewardedTapController>(true))
        window->lastReward = LastReward::ProgressGift;
    if (!rewardedPopup) rewardedPopup = world().findObjectOfType<RewardedPopup>(true);
    const ProgressionManager* tasks = ProgressionManager::instance;
    const ProgressMission* m = tasks ? tasks->MissionById(record.progressID) : nullptr;
    if (RewardedPopup* popup = rewardedPopup.get(); popup && m) popup->Open(*m, index);
}

// Two passes let a completed row win over an earlier passed one: with row 1 passed and row 4
// completed, the result is 4.
int ProgressGiftMenu::GetCurrentLine() const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (const ProgressItem* it = items[i].get(); it && it->state == ProgressItemState::completed)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (const ProgressItem* it = items[i].get(); it && it->state == ProgressItemState::passed)
            return static_cast<int>(i);
    return 0;
}

// Compares the ids that SetData wrote into the rows, so the rows must have been filled before this
// is asked.
ProgressItem* ProgressGiftMenu::ItemById(int missionId) const {
    for (const eng::Ref<ProgressItem>& ref : items)
        if (ProgressItem* it = ref.get(); it && it->id == missionId) return it;
    return nullptr;
}

// Called at each redraw with the current answer, so the notice is also lowered once nothing is
// left to claim. It touches the task kind alone.
void ProgressGiftMenu::RaiseNotice(bool on) {
    if (!notice_) notice_ = world().findObjectOfType<RewardedNotify>(true);
    RewardedNotify* notice = notice_.get();
    if (!notice) return;
    if (on)
        notice->AddRewards(LastReward::ProgressGift);
    else
        notice->RemoveRewards(LastReward::ProgressGift);
}

}  // namespace fp
