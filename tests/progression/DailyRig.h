#pragma once
// The daily calendar on the real first level: a ParkSession started at a chosen device time (and
// advertisement mode), with short ways to the calendar, its rows and the boosts' manager, and to a
// save file written before the game starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/DeviceClock.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "frame/AutoSave.h"
#include "frame/GameSave.h"
#include "progression/RewardManager.h"
#include "progression/RewardedItem.h"
#include "progression/RewardedMenu.h"
#include "progression/RewardedNotify.h"
#include "tests/scenario/ParkSession.h"

namespace daily {

using scenario::ParkSession;
using scenario::RunFolder;
using State = fp::RewardedItemState;

inline constexpr double kLevelWithin = 10.0;  // run seconds until the first level is up

// "2026-03-01T20:00:00" for a device time in seconds since 1970-01-01 local.
inline std::string iso(double seconds) {
    const eng::DateTime t = eng::DateTime::fromSeconds(seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}
inline double at(const std::string& isoText) { return *eng::DeviceClock::parseIso8601(isoText); }

// A game on `folder` whose device clock starts at `now` (ISO-8601), with `--ads ads`.
inline std::vector<std::string> options(const std::string& now, const std::string& ads = "none") {
    return {"--now", now, "--ads", ads};
}

// Runs until the first level has started (its objects' starts done).
inline bool toLevel(ParkSession& s) {
    if (!s.runUntil([&] { return s.sceneName() == "Level1"; }, kLevelWithin)) return false;
    s.frame();
    s.frame();
    return !s.failed();
}

inline fp::RewardedMenu* menu(ParkSession& s) { return s.world().findObjectOfType<fp::RewardedMenu>(true); }
inline fp::RewardManager* boosts(ParkSession& s) { return s.world().findObjectOfType<fp::RewardManager>(true); }
inline fp::RewardedNotify* notice(ParkSession& s) { return s.world().findObjectOfType<fp::RewardedNotify>(true); }

inline State stateOf(ParkSession& s, int day) {
    fp::RewardedMenu* m = menu(s);
    return m ? m->stateOf(day) : State::locked;
}
// The states of days 1..n, for one readable comparison.
inline std::vector<State> states(ParkSession& s, int n = 14) {
    std::vector<State> out;
    for (int d = 1; d <= n; ++d) out.push_back(stateOf(s, d));
    return out;
}
// The trophy's red dot shows.
inline bool dotShown(ParkSession& s) { return s.find("RedDot") != nullptr; }

// The save file on the disk, parsed (a default record when there is none or it is damaged).
inline fp::GameSave savedOnDisk(const RunFolder& folder) {
    std::ifstream in(folder.data() / fp::AutoSave::kFileName, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fp::LoadedSave loaded;
    std::string error;
    if (!fp::parseGameSave(text, loaded, &error)) return {};
    return loaded.save;
}

// Writes `save` as the save file a game would find at its start.
inline void writeSave(const RunFolder& folder, const fp::GameSave& save) {
    std::ofstream(folder.data() / fp::AutoSave::kFileName, std::ios::binary) << fp::toJson(save) << "\n";
}

// A save file of a game that has played: `claimed` days claimed in order, the last claim at
// `lastClaim` (a date text, any text for damaged ones), the calendar `days` long.
inline fp::GameSave playedSave(int claimed, const std::string& lastClaim, int days = 14) {
    fp::GameSave s;
    s.isGameSaved = true;
    s.playerSkins = {{0}, {9}};
    s.floatSkins = {{3}};
    s.skateSkins = {{6}, {8}};
    for (int d = 1; d <= days; ++d) {
        fp::DailyReward r;
        r.day = d;
        r.state = d <= claimed ? State::claimed : State::locked;
        s.dailyRewards.push_back(r);
    }
    s.lastRewardedDayData.lastClaimTime = lastClaim;
    s.lastRewardedDayData.claimedDay = claimed;
    return s;
}

// The "MM/dd/yyyy HH:mm:ss" text of a device time.
inline std::string claimText(double seconds) { return eng::DeviceClock::format(eng::DateTime::fromSeconds(seconds)); }

}  // namespace daily
