#pragma once
// The save record: the lists of records kept in the one JSON save file ("test" in the persistent
// data folder), and their exact text.
//
// The text is one JSON object whose members are the fields below in declaration order, with no
// white space; enumerations are written as their integer values, floats in their shortest exact
// form ("0.0", "2.5"), a picture reference as its sprite name. Reading is tolerant: a member that
// is missing keeps its default, and so does one of the wrong type (reported as a problem).
#include <string>
#include <string_view>
#include <vector>

namespace fp {

// State of a daily-reward slot.
enum class DailyRewardState : int { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2, PASSED = 3 };
// State of a progress-gift row.
enum class ProgressItemState : int { notcompleted = 0, completed = 1, claim = 2, claimWithAd = 3, passed = 4 };
// State of a row of the daily-reward calendar.
enum class RewardedItemState : int { locked = 0, current = 1, passed = 2, claimed = 3 };

// One daily-reward slot.
struct RewardedData {
    int day = 0;
    DailyRewardState rewardState = DailyRewardState::UNCLAIMED_AVAILABLE;
    bool operator==(const RewardedData&) const = default;
};

// One progress-gift row, matched to its task by position or by id.
struct ProgressGiftData {
    int progressID = 0;
    ProgressItemState state = ProgressItemState::notcompleted;
    bool operator==(const ProgressGiftData&) const = default;
};

// One owned skin (a player, float, skate or worker skin kind, as an integer).
struct SkinData {
    int skinType = 0;
    bool operator==(const SkinData&) const = default;
};

// One day of the daily-reward calendar.
struct DailyReward {
    int day = 0;                    // 1-based
    std::string headerText;
    std::string rewardDescription;
    float time = 0;
    std::string rewardedImage;      // the picture, by sprite name
    RewardedItemState state = RewardedItemState::locked;
    bool operator==(const DailyReward&) const = default;
};

// The last daily claim.
struct LastRewardedDayData {
    std::string lastClaimTime;      // local time, "MM/dd/yyyy HH:mm:ss"
    int claimedDay = 0;             // highest day claimed, 0 for none
    float rewardCountdown = 0;
    bool endOfRewardedDay = false;
    bool operator==(const LastRewardedDayData&) const = default;
};

struct GameSave {
    bool isGameSaved = false;       // true in every file the game writes
    std::vector<RewardedData> rewardedData;
    std::vector<ProgressGiftData> progressGiftData;
    std::vector<SkinData> playerSkins;
    std::vector<SkinData> floatSkins;
    std::vector<SkinData> skateSkins;
    std::vector<SkinData> pumperSkins;
    std::vector<SkinData> carrierSkins;
    std::vector<SkinData> cashierSkins;
    std::vector<std::string> deletableItems;  // the level-scoped keys registered so far
    std::vector<DailyReward> dailyRewards;
    LastRewardedDayData lastRewardedDayData;
    bool operator==(const GameSave&) const = default;
};

// The compact JSON text of `s` (no trailing line break).
std::string toJson(const GameSave& s);

// A record read from text, with which optional lists the text actually held.
struct LoadedSave {
    GameSave save;
    bool hasPumperSkins = false;
    bool hasCarrierSkins = false;
    bool hasCashierSkins = false;
};

// Parses `text`. False (with `error` saying where) when it is not JSON or not an object: the file
// is damaged. Members of the wrong type keep their defaults and are listed in `problems` as
// "JSON pointer: what was wrong".
bool parseGameSave(std::string_view text, LoadedSave& out, std::string* error,
                   std::vector<std::string>* problems = nullptr);

}  // namespace fp
