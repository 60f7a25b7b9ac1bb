#pragma once
// ProgressGiftMenu: the task page of the rewards window: one row (ProgressItem) per task of the
// table, copied from `rowTemplate` into `content` when the level starts, the page's bar and the
// count of claimed tasks. While any row can be claimed the rewards notice is raised for tasks.
//
// Rows are named "TaskRow<i>" and their claim buttons "TaskClaim<i>", i the 1-based row, so that
// each can be pressed by name. The page's bar runs 0..10 and shows claimed × 10 ÷ tasks (integer),
// full exactly when every task is claimed.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "frame/GameSave.h"

namespace eng {
class Object;
class UISlider;
class UIText;
class VerticalLayout;
}  // namespace eng

namespace fp {

struct ProgressMission;
class ProgressItem;
class RewardedNotify;
class RewardedPopup;

class ProgressGiftMenu : public eng::ComponentOf<ProgressGiftMenu> {
public:
    static constexpr int kPageBarRange = 10;

    // ---- scene parts ----
    eng::Ref<ProgressItem> rowTemplate;          // inactive; each row is a copy of its object
    eng::Ref<eng::VerticalLayout> content;       // the rows' parent (the scrolled list)
    eng::Ref<eng::UISlider> pageBar;             // 0..10
    eng::Ref<eng::UIText> claimedText;           // the number of claimed rows
    eng::Ref<RewardedPopup> rewardedPopup;       // the completion pop-up (scene; else found)

    // ---- state ----
    std::vector<eng::Ref<ProgressItem>> items;   // the rows, in table order
    int claimedCount = 0;                        // rows counted as claimed at the last redraw
    int claimableCount = 0;                      // rows counted as claimable at the last redraw

    // "rowTemplate", "content", "pageBar", "claimedText", "rewardedPopup"
    void fields(eng::FieldVisitor& v) override;

    // Makes one row per task (once; a second call only refreshes), fills them from the progress
    // records and the counter, and redraws.
    void GenereateUI(const std::vector<ProgressMission>& allMissions);
    // Recomputes every row's state and shown progress from the records, then redraws.
    void UpdateUIData();
    // Draws every row, raises or lowers the rewards notice for tasks, sets the bar and the count.
    void UpdateUI();
    // Opens the completion pop-up for `record` ("You Completed Progress " + index), and makes the
    // rewards window open on this page next.
    void ShowPopUp(const ProgressGiftData& record, int index);
    // The row the window scrolls to: the first completed one, else the first passed one, else 0.
    int GetCurrentLine() const;
    // The page's bar value for `claimed` of `tasks`: claimed × 10 ÷ tasks in integers, 0 for no tasks.
    static int PageBarValue(int claimed, int tasks);
    // The row of task `missionId`, or nullptr.
    ProgressItem* ItemById(int missionId) const;

private:
    void RaiseNotice(bool on);
    eng::Ref<RewardedNotify> notice_;  // the rewards trophy's notice, found on first use
};

}  // namespace fp
