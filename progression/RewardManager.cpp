/*
 * Applies the boost of a calendar day, remembers when it began and takes it back when its time is
 * up. Boosts come in through UpdateTimeData at level start or through GetReward, and both switch
 * them on with Rewards, which alone changes running_ and counts_. The repeating Check measures
 * each entry of starts_ against the device clock and switches expired ones off through endBoost.
 * Public calls number days from 1, while the arrays, the preference keys and endBoost count from
 * 0.
 */
#include "progression/RewardManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "player/PlayerManager.h"
#include "progression/GiftTimer.h"
#include "progression/RewardedMenu.h"
#include "workers/CarrierServer.h"
#include "workers/PumperServer.h"

namespace fp {

namespace {

// "RewardTime" + n; at most 12 characters, so the key never leaves the string's own buffer.
std::string rewardTimeKey(int n) { return keys::compose(keys::RewardTime.name, std::to_string(n)); }

// Separates a real start from the two marker words and from an empty value. It does not check that
// the text is a date; that is left to the parser.
bool holdsStart(const std::string& stored) {
    return !stored.empty() && stored != RewardManager::kNeverStarted && stored != RewardManager::kEnded;
}

}  // namespace

void RewardManager::fields(eng::FieldVisitor& v) {
    v.field("pumperTemplate", pumperTemplate);
    v.field("carrierTemplate", carrierTemplate);
}

std::optional<eng::DateTime> RewardManager::parseStart(const std::string& stored) {
    if (!holdsStart(stored)) return std::nullopt;
    return eng::DeviceClock::parse(stored);
}

void RewardManager::start() {
    player = world().findObjectOfType<PlayerManager>();
    giftTimer = world().findObjectOfType<GiftTimer>(true);
    rewardedMenu = world().findObjectOfType<RewardedMenu>(true);
    // Needs the player found above: boosts applied again here act on the player, and workers are
    // placed beside it. A boost whose time ran out while the game was closed is applied as well,
    // and the first check ends it.
    UpdateTimeData(true);
    startRoutine(checkEverySecond());
}

eng::Routine RewardManager::checkEverySecond() {
    for (;;) {
        // The wait comes first, so the first check runs a second after the level start and not
        // inside start().
        co_await eng::seconds(kCheckEvery);
        Check();
    }
}

void RewardManager::UpdateTimeData(bool willGiveReward) {
    if (!willGiveReward) {
        isClockWork = false;
        return;
    }
    eng::PreferenceStore& prefs = engine().prefs();
    for (int n = 0; n < kCalendarDays; ++n) {
        const std::string key = rewardTimeKey(n);
        const std::string stored = prefs.getString(key, kNeverStarted);
        if (!holdsStart(stored)) continue;
        const std::optional<eng::DateTime> start = eng::DeviceClock::parse(stored);
        if (!start) {
            // A start that is no date can never be compared with the clock: that boost is over.
            std::fprintf(stderr, "floatpark: warning: stored \"%s\" = \"%s\" is not a date; the boost ends\n",
                         key.c_str(), stored.c_str());
            // Storing the end marker makes later level starts skip this day without parsing or
            // warning again.
            prefs.setString(key, kEnded);
            continue;
        }
        starts_[static_cast<std::size_t>(n)] = start->toSeconds();
        Rewards(n + 1, true);
        isReward = true;
    }
}

void RewardManager::GetReward(int index, const eng::DateTime& startTime) {
    if (index < 1 || index > kCalendarDays) return;
    const std::size_t n = static_cast<std::size_t>(index - 1);
    // Rewards ignores a request to open a boost that is already open. Ending it first removes its
    // workers and its count, so that the restart below takes full effect with the new start time.
    if (running_[n]) Rewards(index, false);
    isReward = true;
    starts_[n] = startTime.toSeconds();
    engine().prefs().setString(rewardTimeKey(index - 1), eng::DeviceClock::format(startTime, '.'));
    Rewards(index, true);
}

void RewardManager::Rewards(int index, bool open) {
    if (index < 1 || index > kCalendarDays) return;
    const std::size_t n = static_cast<std::size_t>(index - 1);
    // This test keeps counts_ balanced: each day adds one when it opens and takes one away when it
    // ends, however often either is asked for.
    if (running_[n] == open) return;
    running_[n] = open;
    // A newly opened boost puts the countdown out of step, so the next check sets the display.
    if (open) isClockWork = false;
    const DailyBoost kind = boostOfDay(index);
    counts_[static_cast<std::size_t>(kind)] += open ? 1 : -1;
    PlayerManager* p = player.get();
    switch (kind) {
        case DailyBoost::BoxSupply:
        case DailyBoost::FastPumps:
            applyFactors();
            break;
        case DailyBoost::Capacity:
            if (p) {
                // Carry bonuses add up by day, so two overlapping capacity boosts raise this by 2
                // and each takes back its own 1.
                p->bonusItemCount += open ? 1 : -1;
                p->ChangeCapacityFx(open);
                p->UpdateMaxItemAmount();
            }
            break;
        case DailyBoost::DoubleMoney:
            if (p) {
                // Set from the count and not multiplied: days 2 running, then 1, keep the factor
                // at 2, and only a count of 0 brings it back to 1.
                p->moneyMultiplierFromReward = counts_[static_cast<std::size_t>(kind)] > 0 ? kMoneyFactor : 1;
                p->ChangeMoneyFxVisibilty(open);
            }
            break;
        case DailyBoost::Pumper:
            if (open) makeWorkers(workers_[n], true, false);
            else removeWorkers(workers_[n]);
            break;
        case DailyBoost::Carrier:
            if (open) makeWorkers(workers_[n], false, true);
            else removeWorkers(workers_[n]);
            break;
        case DailyBoost::BothWorkers:
            if (open) makeWorkers(workers_[n], true, true);
            else removeWorkers(workers_[n]);
            break;
    }
}

// Both factors are worked out afresh from the counts, so calling this for either kind leaves the
// other one correct.
void RewardManager::applyFactors() {
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    gm->boxMultiple = counts_[static_cast<std::size_t>(DailyBoost::BoxSupply)] > 0 ? kBoxFactor : 1.0f;
    gm->prodMultipleReward = counts_[static_cast<std::size_t>(DailyBoost::FastPumps)] > 0 ? kProductionFactor : 1.0f;
}

void RewardManager::makeWorkers(DayWorkers& w, bool pumper, bool carrier) {
    // Workers come to the player; a scene without one gets none.
    PlayerManager* p = player.get();
    if (!p) return;
    const eng::Vec3 at = p->object().position();
    GameManager* gm = GameManager::gm;
    if (pumper && pumperTemplate) {
        eng::Object& o = world().instantiate(*pumperTemplate, at, eng::Quat(1, 0, 0, 0));
        if (PumperServer* s = o.get<PumperServer>()) {
            s->state = PumperServer::State::WAIT;
            // The day remembers its own worker, so ending this boost does not remove one that
            // belongs to another day.
            w.pumper = s;
            if (gm) gm->pumperServer.push_back(s);
        }
        o.setActive(true);
    }
    if (carrier && carrierTemplate) {
        eng::Object& o = world().instantiate(*carrierTemplate, at, eng::Quat(1, 0, 0, 0));
        if (CarrierServer* s = o.get<CarrierServer>()) {
            s->state = CarrierServer::State::WAIT;
            w.carrier = s;
            if (gm) gm->carrierServer.push_back(s);
        }
        o.setActive(true);
    }
}

void RewardManager::removeWorkers(DayWorkers& w) {
    GameManager* gm = GameManager::gm;
    if (PumperServer* s = w.pumper.get()) {
        // Taken off the game manager's list before the object is destroyed, so that the list keeps
        // no entry for it. A worker that no longer exists yields null above and is skipped.
        if (gm) std::erase(gm->pumperServer, eng::Ref<PumperServer>(s));
        world().destroy(&s->object());
    }
    if (CarrierServer* s = w.carrier.get()) {
        if (gm) std::erase(gm->carrierServer, eng::Ref<CarrierServer>(s));
        world().destroy(&s->object());
    }
    w = {};
}

// The start is cleared before Check looks for remaining ones, which is how it notices that the
// last boost has ended.
void RewardManager::endBoost(int n) {
    starts_[static_cast<std::size_t>(n)].reset();
    Rewards(n + 1, false);
    engine().prefs().setString(rewardTimeKey(n), kEnded);
}

bool RewardManager::boostRunning(int index) const {
    return index >= 1 && index <= kCalendarDays && running_[static_cast<std::size_t>(index - 1)];
}

void RewardManager::Check() {
    if (!isReward) return;
    // Read once, so that all days in a pass are measured against the same moment.
    const double now = engine().clock().now();
    for (int n = 0; n < kCalendarDays; ++n) {
        const std::optional<double>& start = starts_[static_cast<std::size_t>(n)];
        if (!start) continue;
        const double elapsed = now - *start;
        // The device clock stands before the start: wait until it passes it again.
        if (elapsed <= 0) return;
        if (elapsed >= kBoostSeconds) {
            endBoost(n);
            if (std::none_of(starts_.begin(), starts_.end(), [](const auto& s) { return s.has_value(); })) {
                isReward = false;
                isClockWork = false;
                // elapsed was computed before endBoost cleared the start, so it is still usable
                // here. The value passed is 0 or below: 125 seconds elapsed give -5.
                if (GiftTimer* t = giftTimer.get()) t->SetRewardTimer(static_cast<float>(kBoostSeconds - elapsed), n);
            }
        } else if (!isClockWork) {
            // When several boosts run, each pass of the loop overwrites the one before, so the
            // countdown ends up showing the latest day in calendar order.
            if (GiftTimer* t = giftTimer.get()) t->SetRewardTimer(static_cast<float>(kBoostSeconds - elapsed), n);
        }
    }
    isClockWork = true;
}

}  // namespace fp
