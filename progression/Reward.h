#pragma once
// Reward: what a task pays once claimed. Rewards are permanent: a higher money multiplier on every
// customer payment (MONEY, withAdAmount percent, compounding: 100 with 10 becomes 110, then 121),
// more carried items (CAPACITY, withAdAmount items), or a new skin (SKIN: skinInfo of kind skinType).
// Every claim in this game goes through a rewarded video, so withAdAmount is the amount applied.
#include <string>

#include "engine/Fields.h"

namespace fp {

enum class RewardType : int { MONEY = 0, SKIN = 1, CAPACITY = 2 };
// Which owned-skin list a SKIN reward adds to.
enum class SkinType : int { PLAYER = 0, FLOAT = 1, SKATE = 2 };

struct Reward {
    RewardType rewardType = RewardType::MONEY;
    std::string rewardDescription;      // shown on the task's row and in the completion pop-up
    bool isOnlyGainableViaAd = true;    // carried along; nothing reads it
    int withoutAdAmount = 0;            // a claim without a video (no button of the game offers one)
    int withAdAmount = 0;               // percent for MONEY, items for CAPACITY
    SkinType skinType = SkinType::PLAYER;  // SKIN only
    int skinInfo = 0;                   // SKIN only: the skin kind (1 aquaman, 4 donut float, 7 flame skate, ...)
    std::string rewardIcon;             // sprite name shown in the completion pop-up
    int missionID = 0;                  // the task this reward belongs to; the pop-up claims by it

    // "rewardType", "rewardDescription", "isOnlyGainableViaAd", "withoutAdAmount", "withAdAmount",
    // "skinType", "skinInfo", "rewardIcon", "missionID"
    void fields(eng::FieldVisitor& v) {
        v.field("rewardType", rewardType);
        v.field("rewardDescription", rewardDescription);
        v.field("isOnlyGainableViaAd", isOnlyGainableViaAd);
        v.field("withoutAdAmount", withoutAdAmount);
        v.field("withAdAmount", withAdAmount);
        v.field("skinType", skinType);
        v.field("skinInfo", skinInfo);
        v.field("rewardIcon", rewardIcon);
        v.field("missionID", missionID);
    }
};

}  // namespace fp
