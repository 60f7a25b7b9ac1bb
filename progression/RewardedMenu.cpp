/*
 * Turns the time since the last claim into day states and keeps the calendar, the rows and the
 * save's copy of them in step. Level start builds the rows, settles the last-claim record, walks
 * the passed days and draws, in that order, since each step uses what the one before has set.
 * Presses come back from the rows to GetReward; AddDay repeats the walk with an older claim time.
 * After the rows are built, states change through setState, and each change of the record ends in
 * storeLastClaim, so the save's copy follows. Of the code here only GetReward asks for the file to
 * be written.
 */
#include "progression/RewardedMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/UIButton.h"
#include "engine/VerticalLayout.h"
#include "engine/World.h"
#include "frame/AutoSave.h"
#include "progression/RewardManager.h"
#include "progression/RewardedItem.h"
#include "progression/RewardedNotify.h"
#include "progression/RewardedTapController.h"

namespace fp {

namespace {

// The saved state may hold a number outside the enumeration. The test needs locked to stay the
// lowest and claimed the highest value.
bool validState(RewardedItemState s) {
    const int i = static_cast<int>(s);
    return i >= static_cast<int>(RewardedItemState::locked) && i <= static_cast<int>(RewardedItemState::claimed);
}

}  // namespace

void RewardedMenu::fields(eng::FieldVisitor& v) {
    v.field("dailyRewards", dailyRewards);
    v.field("rowTemplate", rowTemplate);
    v.field("resetCalendar", resetCalendar);
}

eng::DateTime RewardedMenu::now() const { return engine().clock().nowDateTime(); }

void RewardedMenu::start() {
    rewardManager = world().findObjectOfType<RewardManager>(true);
    rewardedNotify = world().findObjectOfType<RewardedNotify>(true);
    tapController = world().findObjectOfType<RewardedTapController>(true);
    // 1.
    buildRows();
    // 2.
    if (resetCalendar)
        restartCalendar();
    else
        takeLastClaim();
    // Has to come before the walk, which leaves claimed days alone and so could not reopen a
    // finished calendar. After a restart just above it is false, because endOfRewardedDay was
    // cleared.
    if (calendarDone()) restartCalendar();
    // 3.
    checkPassedDays();
    // 4.
    UpdatePage();
}

// Without a row template the states are still read and stored; only the rows are missing.
void RewardedMenu::buildRows() {
    AutoSave* save = AutoSave::instance;
    const bool loaded = save && save->_hasGameSave;
    std::vector<DailyReward> calendar;
    calendar.reserve(dailyRewards.size());
    RewardedItem* templ = rowTemplate.get();
    eng::Object* parent = templ ? templ->object().parent() : nullptr;
    eng::VerticalLayout* layout = parent ? parent->get<eng::VerticalLayout>() : nullptr;
    for (std::size_t i = 0; i < dailyRewards.size(); ++i) {
        DailyReward record = dailyRewards[i];
        record.state = RewardedItemState::locked;
        if (loaded && i < save->_dailyRewards.size()) {
            const RewardedItemState saved = save->_dailyRewards[i].state;
            if (validState(saved))
                record.state = saved;
            else
                std::fprintf(stderr, "floatpark: warning: save file \"%s\": dailyRewards[%zu] has state %d; read as locked\n",
                             AutoSave::kFileName, i, static_cast<int>(saved));
        }
        // Written directly and not through setState, because the loop is still reading the save's
        // copy, which is replaced as a whole after it.
        dailyRewards[i].state = record.state;
        calendar.push_back(record);
        if (!templ) continue;
        eng::Object& row = layout ? layout->addRowFrom(templ->object()) : world().instantiate(templ->object(), parent);
        const std::string day = std::to_string(record.day);
        row.name = "DayRow" + day;
        RewardedItem* item = row.get<RewardedItem>();
        if (!item) continue;
        if (eng::UIButton* b = item->claimButton.get()) b->object().name = "DayClaim" + day;
        if (eng::UIButton* b = item->claimWithAddButton.get()) b->object().name = "DayClaimAd" + day;
        item->menu = this;
        item->dayData = record.day;
        item->state = record.state;
        item->SetTexts(record);
        row.setActive(true);
        items.emplace_back(item);
    }
    // The save's copy gets the length of this calendar: days a longer save had beyond it are
    // dropped.
    if (save) save->_dailyRewards = calendar;
}

void RewardedMenu::takeLastClaim() {
    AutoSave* save = AutoSave::instance;
    if (save && save->_hasGameSave) {
        lastRewardedDayData = save->_lastRewardedDayData;
        const int days = static_cast<int>(dailyRewards.size());
        // Keeps the walk's start inside the calendar: with 7 days, a saved claimedDay of 9 becomes
        // 7.
        lastRewardedDayData.claimedDay = std::clamp(lastRewardedDayData.claimedDay, 0, days);
        if (!eng::DeviceClock::parse(lastRewardedDayData.lastClaimTime)) {
            // Read as "never claimed": the calendar opens where it stands, as on a first start.
            if (!lastRewardedDayData.lastClaimTime.empty())
                std::fprintf(stderr, "floatpark: warning: save file \"%s\": lastClaimTime \"%s\" is not a date; "
                                     "read as one day ago\n",
                             AutoSave::kFileName, lastRewardedDayData.lastClaimTime.c_str());
            lastRewardedDayData.lastClaimTime =
                eng::DeviceClock::format(eng::DateTime::fromSeconds(now().toSeconds() - kDaySeconds));
        }
    } else {
        lastRewardedDayData.claimedDay = 0;
        lastRewardedDayData.rewardCountdown = 0;
        // One day back makes PassedDays give 1, so with claimedDay 0 the walk opens day 1 at once.
        lastRewardedDayData.lastClaimTime =
            eng::DeviceClock::format(eng::DateTime::fromSeconds(now().toSeconds() - kDaySeconds));
    }
    storeLastClaim();
}

// Updates only the save object in memory; the file waits for SaveData.
void RewardedMenu::storeLastClaim() {
    lastRewardedDayData.rewardCountdown = 0;
    if (AutoSave* save = AutoSave::instance) save->_lastRewardedDayData = lastRewardedDayData;
}

// endOfRewardedDay is set when the last day opens, not when it is claimed, so the state is tested
// as well. If the last day was claimed 23 hours ago, PassedDays is 0 and the finished calendar
// stays; from 24 hours on it may start over.
bool RewardedMenu::calendarDone() const {
    if (!lastRewardedDayData.endOfRewardedDay || items.empty()) return false;
    if (stateOf(static_cast<int>(dailyRewards.size())) != RewardedItemState::claimed) return false;
    return PassedDays() >= 1;
}

// The claim time set one day back agrees with day 1 being current: the walk that follows sees p =
// 1 and ends on position 0.
void RewardedMenu::restartCalendar() {
    for (std::size_t i = 0; i < dailyRewards.size(); ++i)
        setState(i, i == 0 ? RewardedItemState::current : RewardedItemState::locked);
    lastRewardedDayData.claimedDay = 0;
    lastRewardedDayData.endOfRewardedDay = false;
    lastRewardedDayData.lastClaimTime =
        eng::DeviceClock::format(eng::DateTime::fromSeconds(now().toSeconds() - kDaySeconds));
    storeLastClaim();
}

int RewardedMenu::PassedDays() const {
    const std::optional<eng::DateTime> last = eng::DeviceClock::parse(lastRewardedDayData.lastClaimTime);
    if (!last) return 1;
    // floor, not a plain cast, keeps a clock set back negative: 47 hours give 1, one hour before
    // the claim gives -1 where a cast would give 0.
    return static_cast<int>(std::floor(eng::secondsBetween(*last, now()) / kDaySeconds));
}

void RewardedMenu::checkPassedDays() {
    const int p = PassedDays();
    RewardedNotify* notify = rewardedNotify.get();
    // Not the last word on the notice: both callers draw the page next, and UpdatePage raises it
    // again if an earlier day still waits to be claimed.
    if (p <= 0) {
        if (notify) notify->RemoveRewards(LastReward::Daily);
        return;
    }
    if (notify) notify->AddRewards(LastReward::Daily);
    if (RewardedTapController* tap = tapController.get()) tap->lastReward = LastReward::Daily;
    walkPassedDays(p);
}

// Positions count from 0 and stateOf takes days from 1, hence the pos + 1. With 7 days, claimedDay
// 2 and p = 3, from is 1 and end is 4: day 2 stays claimed, days 3 and 4 become passed, day 5
// becomes current. The count starts at the last free claim, not at the last run, so a repeat with
// the same p changes no state. Days before that claim are not visited and stay passed until
// claimed or restarted.
void RewardedMenu::walkPassedDays(int p) {
    if (dailyRewards.empty()) return;
    const int last = static_cast<int>(dailyRewards.size()) - 1;
    const int from = lastRewardedDayData.claimedDay - 1;
    const int end = std::min(from + p, last);
    for (int pos = std::max(from, 0); pos < end; ++pos)
        if (stateOf(pos + 1) != RewardedItemState::claimed) setState(static_cast<std::size_t>(pos), RewardedItemState::passed);
    if (end >= 0) {
        if (stateOf(end + 1) != RewardedItemState::claimed) setState(static_cast<std::size_t>(end), RewardedItemState::current);
        // Relies on the records being numbered 1 to n in order.
        if (dailyRewards[static_cast<std::size_t>(end)].day == static_cast<int>(dailyRewards.size())) {
            lastRewardedDayData.endOfRewardedDay = true;
            storeLastClaim();
        }
    }
    for (int pos = std::max(from, 0); pos <= end; ++pos)
        if (RewardedItem* item = pos < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(pos)].get() : nullptr)
            item->SetTexts(dailyRewards[static_cast<std::size_t>(pos)]);
    UpdatePage();
}

RewardedItemState RewardedMenu::stateOf(int day) const {
    if (day < 1 || day > static_cast<int>(dailyRewards.size())) return RewardedItemState::locked;
    return dailyRewards[static_cast<std::size_t>(day - 1)].state;
}

// Does not draw: UpdatePage has to follow before the player sees the change.
void RewardedMenu::setState(std::size_t position, RewardedItemState s) {
    if (position >= dailyRewards.size()) return;
    dailyRewards[position].state = s;
    if (position < items.size())
        if (RewardedItem* item = items[position].get()) item->state = s;
    if (AutoSave* save = AutoSave::instance) {
        // A save copy shorter than the calendar is filled whole first, or the index below would
        // run past its end.
        if (save->_dailyRewards.size() < dailyRewards.size()) {
            save->_dailyRewards.assign(dailyRewards.begin(), dailyRewards.end());
        }
        save->_dailyRewards[position].state = s;
    }
}

void RewardedMenu::GetReward(int day) {
    if (day < 1 || day > static_cast<int>(dailyRewards.size())) return;
    const RewardedItemState was = stateOf(day);
    // Keeps a day from paying twice and a day not yet open from paying at all.
    if (was == RewardedItemState::claimed || was == RewardedItemState::locked) return;
    // Read once, so that the stored claim time and the start of the boost are the same moment.
    const eng::DateTime at = now();
    // 1. Only the current day moves the last claim: a passed day's video claim leaves the turn of
    //    the days after it as it was.
    if (was == RewardedItemState::current) {
        lastRewardedDayData.claimedDay = std::max(lastRewardedDayData.claimedDay, day);
        lastRewardedDayData.lastClaimTime = eng::DeviceClock::format(at);
        storeLastClaim();
    }
    // 2.
    setState(static_cast<std::size_t>(day - 1), RewardedItemState::claimed);
    UpdatePage();
    // 3.
    if (RewardManager* m = rewardManager.get()) m->GetReward(day, at);
    // The claim is on the disk before anything else can happen to the application.
    if (AutoSave* save = AutoSave::instance) save->SaveData();
}

// Two scans, so that a current day wins over passed days before it: with days 3 and 4 passed and
// day 5 current the result is position 4.
int RewardedMenu::GetCurrentLine() const {
    for (std::size_t i = 0; i < dailyRewards.size(); ++i)
        if (dailyRewards[i].state == RewardedItemState::current) return static_cast<int>(i);
    for (std::size_t i = 0; i < dailyRewards.size(); ++i)
        if (dailyRewards[i].state == RewardedItemState::passed) return static_cast<int>(i);
    return 0;
}

void RewardedMenu::AddDay() {
    if (lastRewardedDayData.endOfRewardedDay) {
        restartCalendar();
    } else {
        const std::optional<eng::DateTime> last = eng::DeviceClock::parse(lastRewardedDayData.lastClaimTime);
        const double base = last ? last->toSeconds() : now().toSeconds();
        // 25 hours, so that each press adds at least one whole day: a claim 2 hours old becomes 27
        // hours, p = 1. One 23.5 hours old becomes 48.5 hours, p = 2.
        lastRewardedDayData.lastClaimTime =
            eng::DeviceClock::format(eng::DateTime::fromSeconds(base - kAddDayHours * 3600.0));
        storeLastClaim();
    }
    checkPassedDays();
    UpdatePage();
}

void RewardedMenu::UpdatePage() {
    int open = 0;
    bool waiting = false;
    for (const eng::Ref<RewardedItem>& ref : items) {
        RewardedItem* item = ref.get();
        if (!item) continue;
        item->ShowTomorrow(false);
        item->Draw();
        if (item->state != RewardedItemState::locked) ++open;
        if (item->state == RewardedItemState::current || item->state == RewardedItemState::passed) waiting = true;
    }
    // The count of open rows serves as the position of the first locked one, which needs the open
    // days to run unbroken from day 1: with 5 open, position 5 is day 6. With all of them open
    // there is no marker.
    if (open < static_cast<int>(items.size()))
        if (RewardedItem* item = items[static_cast<std::size_t>(open)].get()) item->ShowTomorrow(true);
    if (RewardedNotify* notify = rewardedNotify.get()) {
        if (waiting)
            notify->AddRewards(LastReward::Daily);
        else
            notify->RemoveRewards(LastReward::Daily);
    }
}

}  // namespace fp
