#pragma once
// RewardedMenu: the daily calendar on the daily page of the rewards window.
//
// Each calendar day opens after one more full day (24 h, not a midnight) has passed since the last
// claim. The day that opens is "current" and claimed for free; a day that opened and was not
// claimed before the next one opened is "passed" and stays claimable with a rewarded video. A
// claim starts the day's boost (RewardManager) and is written to the save file at once, so that a
// killed application neither loses a claim nor gives it twice.
//
// Stored (the save file, AutoSave): `_dailyRewards`, the calendar with each day's state, and
// `_lastRewardedDayData`: lastClaimTime (local "MM/dd/yyyy HH:mm:ss"), claimedDay (the day of the
// last free claim, 0 for none), rewardCountdown (always 0), endOfRewardedDay (the last day opened).
//
// Level start:
//   1. One row per calendar day, copied from the row template under its parent, named "DayRow"+day
//      with the buttons "DayClaim"+day and "DayClaimAd"+day; its state is the saved state of that
//      day when a save was loaded (a day the saved calendar lacks, or a state out of range, reads
//      as locked), else locked. This calendar replaces the save's copy.
//   2. A loaded save's last-claim record is taken over; without one, claimedDay 0 and lastClaimTime
//      one day back. A last-claim time that does not read as a date also becomes one day back.
//   3. p = whole days from lastClaimTime to now. p ≤ 0: the daily notice is lowered (the device
//      clock may even stand before the claim). Else the notice is raised, the window will open on
//      the daily page, and the passed-day walk runs.
//   4. The page is drawn.
// Passed-day walk over p days: from position claimedDay − 1 to e = min(claimedDay − 1 + p, last):
// every position before e that is not claimed becomes passed, e becomes current unless claimed;
// e being the last day sets endOfRewardedDay.
// Claiming day d: only when d was the current day do claimedDay and lastClaimTime move (to d and
// now): a passed day claimed with a video moves neither, so the days after it keep their turn.
// The row, the calendar and the save's copy mark d claimed, the page is drawn, d's boost starts
// now, and the save file is written.
// Drawing: each row shows its state (RewardedItem); the first day not yet open shows the tomorrow
// marker; the daily notice is up while any day is current or passed.
// After the last day: once it has been claimed and a full day has passed since, the calendar starts
// over at the next level start (every day locked, day 1 current); the scene flag resetCalendar
// starts it over at every level start.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/DeviceClock.h"
#include "engine/Ref.h"
#include "frame/GameSave.h"
#include "progression/DailyReward.h"

namespace fp {

class RewardedItem;
class RewardManager;
class RewardedNotify;
class RewardedTapController;

class RewardedMenu : public eng::ComponentOf<RewardedMenu> {
public:
    static constexpr double kDaySeconds = 86400.0;
    static constexpr double kAddDayHours = 25.0;  // AddDay moves the last claim this far back

    // ---- scene ----
    std::vector<DailyRewardDay> dailyRewards;   // the calendar, one record per day in order
    eng::Ref<RewardedItem> rowTemplate;         // copied for every day (inactive in the scene)
    bool resetCalendar = false;                 // start the calendar over at every level start

    // ---- found at level start ----
    eng::Ref<RewardManager> rewardManager;
    eng::Ref<RewardedNotify> rewardedNotify;
    eng::Ref<RewardedTapController> tapController;

    // ---- state ----
    std::vector<eng::Ref<RewardedItem>> items;  // the rows, by position (day − 1)
    LastRewardedDayData lastRewardedDayData;    // the menu's copy of the saved record

    // "dailyRewards", "rowTemplate", "resetCalendar"
    void fields(eng::FieldVisitor& v) override;
    void start() override;  // level start, steps 1-4

    // Claims day `day` (1-based) from its row.
    void GetReward(int day);
    // The row the page scrolls to: the first current day, else the first passed, else 0.
    int GetCurrentLine() const;
    // The day-skip control: moves the last claim 25 h back (or, once the last day opened, starts the
    // calendar over), then walks the passed days as at level start.
    void AddDay();
    // Draws every row and raises or lowers the daily notice.
    void UpdatePage();

    RewardedItemState stateOf(int day) const;   // locked for a day outside the calendar
    // Whole 24-hour periods from the last claim to now (negative when the clock stands before it).
    int PassedDays() const;

private:
    void buildRows();
    void takeLastClaim();
    void checkPassedDays();
    void walkPassedDays(int p);
    void restartCalendar();
    bool calendarDone() const;
    void setState(std::size_t position, RewardedItemState s);
    void storeLastClaim();
    eng::DateTime now() const;
};

}  // namespace fp
