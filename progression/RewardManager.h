#pragma once
// RewardManager: runs the boosts of claimed calendar days and drives the boost countdown (the
// gift timer's second display).
//
// A claimed day's boost lasts kBoostSeconds of device-clock time from its start, which is stored,
// so a boost goes on across level changes and restarts and ends on time even when its end fell
// while the game was closed. What each day gives: progression/DailyReward.h.
//
// Stored (global preference keys, n = day − 1, 0..13):
//   "RewardTime"+n  "empty" (never started), the start "MM.dd.yyyy HH:mm:ss" (local time) while
//                   the boost runs, "claimed" once it ended. A start that does not read as a date
//                   (a damaged value) ends that boost at the level start: it is stored "claimed".
//
// Overlapping boosts (days d and d + 7 both running) are kept apart: each day makes and removes
// its own workers, and a factor (box supply, pump time, money, carry) holds while any boost of its
// kind runs; the count of running boosts per kind decides, never a shared "back to 1".
//
// Level start: the player, the gift timer and the calendar are found; every stored start has its
// boost applied again; then the check runs every 1 s of game time for as long as the level lives.
// The check, while a boost may run: for each stored start in day order, the seconds since it on
// the device clock; 0 or less (the clock was set back) stops this second's check at once; 120 or
// more ends the boost (and with none left, the countdown is hidden); otherwise, unless the
// countdown is in step, it is set to the seconds left and the day's picture. After a full pass the
// countdown counts as in step.
#include <array>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/DeviceClock.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "progression/DailyReward.h"

namespace eng {
class Object;
}

namespace fp {

class GiftTimer;
class PlayerManager;
class PumperServer;
class CarrierServer;
class RewardedMenu;

class RewardManager : public eng::ComponentOf<RewardManager> {
public:
    static constexpr float kBoostSeconds = 120.0f;      // device-clock seconds a boost lasts
    static constexpr float kCheckEvery = 1.0f;          // game seconds between two checks
    static constexpr float kBoxFactor = 1.6f;           // box supply speed while a box boost runs
    static constexpr float kProductionFactor = 0.5f;    // pump time factor while a pump boost runs
    static constexpr int kMoneyFactor = 2;              // money factor while a money boost runs
    static constexpr const char* kEnded = "claimed";    // "RewardTime"+n of an ended boost
    static constexpr const char* kNeverStarted = "empty";

    // ---- scene ----
    eng::Ref<eng::Object> pumperTemplate;   // copied for a pumper boost
    eng::Ref<eng::Object> carrierTemplate;  // copied for a carrier boost

    // ---- found at level start ----
    eng::Ref<GiftTimer> giftTimer;          // its second display shows the boost countdown
    eng::Ref<PlayerManager> player;
    eng::Ref<RewardedMenu> rewardedMenu;

    // ---- state ----
    bool isReward = false;                  // some boost may be running: the check works
    bool isClockWork = false;               // the countdown display is in step

    // "pumperTemplate", "carrierTemplate"
    void fields(eng::FieldVisitor& v) override;
    void start() override;  // find, re-apply the stored boosts, start the check

    // true (level start): applies every boost with a stored start again. false (the rewards window
    // opens): only puts the countdown out of step, so that the next check sets it afresh.
    void UpdateTimeData(bool willGiveReward);
    // Stores `startTime` as the start of day `index`'s boost (1..14) and starts the boost; a boost of
    // that day still running is ended first, so nothing is applied twice.
    void GetReward(int index, const eng::DateTime& startTime);
    // Starts (open) or ends the boost of day `index` (1..14). Each day's boost is applied at most
    // once at a time; ending one that does not run does nothing.
    void Rewards(int index, bool open);
    // One pass of the check (see the file comment).
    void Check();

    // ---- queries (tests, the state dump) ----
    bool boostRunning(int index) const;     // day `index`'s boost is applied now
    int runningOf(DailyBoost kind) const { return counts_[static_cast<int>(kind)]; }
    // The stored start of day `index`'s boost, when it holds one that reads as a date.
    static std::optional<eng::DateTime> parseStart(const std::string& stored);

private:
    struct DayWorkers {
        eng::Ref<PumperServer> pumper;
        eng::Ref<CarrierServer> carrier;
    };
    eng::Routine checkEverySecond();
    void applyFactors();
    void makeWorkers(DayWorkers& w, bool pumper, bool carrier);
    void removeWorkers(DayWorkers& w);
    void endBoost(int n);  // ends day n + 1's boost and stores it "claimed"

    std::array<std::optional<double>, kCalendarDays> starts_{};  // device-clock seconds, mirror of the keys
    std::array<bool, kCalendarDays> running_{};
    std::array<DayWorkers, kCalendarDays> workers_{};
    std::array<int, 7> counts_{};                                 // running boosts by DailyBoost
};

}  // namespace fp
