#pragma once
// The daily calendar as a level scene writes it: one DailyReward record per day (frame/GameSave.h
// holds the record and its save-file form), readable from a scene's `dailyRewards` list, and the
// boost each day gives.
//
// Days d and d + 7 give the same boost; every boost lasts 120 s of device-clock time from its
// stored start (see RewardManager):
//   1, 8   BoxSupply   the box supply works 1.6 times as fast (GameManager::boxMultiple)
//   2, 9   Capacity    one more carried item (PlayerManager::bonusItemCount), dumbbells shown
//   3, 10  Pumper      an extra pumper worker
//   4, 11  Carrier     an extra carrier worker
//   5, 12  FastPumps   pumps take half their production time (GameManager::prodMultipleReward)
//   6, 13  DoubleMoney money notes count twice (PlayerManager::moneyMultiplierFromReward)
//   7, 14  BothWorkers a carrier and a pumper
#include "engine/Fields.h"
#include "frame/GameSave.h"

namespace fp {

// A calendar day as the scene lists it; the same record the save file keeps.
struct DailyRewardDay : DailyReward {
    // "day", "headerText", "rewardDescription", "time", "rewardedImage", "state"
    void fields(eng::FieldVisitor& v) {
        v.field("day", day);
        v.field("headerText", headerText);
        v.field("rewardDescription", rewardDescription);
        v.field("time", time);
        v.field("rewardedImage", rewardedImage);
        v.field("state", state);
    }
};

enum class DailyBoost { BoxSupply, Capacity, Pumper, Carrier, FastPumps, DoubleMoney, BothWorkers };

inline constexpr int kCalendarDays = 14;  // days the boost table covers

// The boost of calendar day `day` (1-based; days d and d + 7 share one).
inline DailyBoost boostOfDay(int day) {
    const int k = ((day - 1) % 7 + 7) % 7;
    return static_cast<DailyBoost>(k);
}

}  // namespace fp
