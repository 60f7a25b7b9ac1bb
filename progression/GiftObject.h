#pragma once
// The gift records: the gift kinds, one row of the "GiftData" table, and the numbers of one boost.
//
// A boost has two strengths: the free one (withoutAd...) and the stronger one a rewarded video
// pays for (withAd...). Durations are whole seconds of game time; multipliers are factors (speed,
// money) or extra carried items (capacity, truncated to an integer). The pump-speed boost always
// sets the pumps' factor to GiftManager::kPumpSpeedFactor, whatever its multiplier says; the
// multiplier is only shown.
#include <string>

#include "engine/Fields.h"

namespace fp {

// The gift kinds, written as their numbers in the table's "Reward" column and in scenes.
enum class Gift : int {
    EMPTY = 0,
    SPEEDUP = 1,       // faster walking
    SKATE = 2,         // permanent roller skates, no choice panel
    MONEYBUFF = 3,     // a factor on every collected note
    CAPACITYBUFF = 4,  // extra carried items
    PUMPSPEED = 5,     // faster pumps
};

// One row of "GiftData": at `level`, once `customerCount` groups were served, a gift of kind `giftState`.
struct GiftData {
    int level = 0;
    int customerCount = 0;
    Gift giftState = Gift::EMPTY;

    void fields(eng::FieldVisitor& v) {
        v.field("level", level);
        v.field("customerCount", customerCount);
        v.field("giftState", giftState);
    }
    bool operator==(const GiftData&) const = default;
};

// The numbers and looks of one boost kind (set on the gift manager in the scene).
struct GiftObject {
    std::string giftSprite;          // sprite name of the gift's picture
    std::string giftTitle;           // the choice panel's title
    int withAdDuration = 0;          // seconds, video choice
    int withoutAdDuration = 0;       // seconds, free choice
    float withoutAdMultiplier = 1;   // free choice
    float withAdMultiplier = 1;      // video choice

    void fields(eng::FieldVisitor& v) {
        v.field("giftSprite", giftSprite);
        v.field("giftTitle", giftTitle);
        v.field("withAdDuration", withAdDuration);
        v.field("withoutAdDuration", withoutAdDuration);
        v.field("withoutAdMultiplier", withoutAdMultiplier);
        v.field("withAdMultiplier", withAdMultiplier);
    }
};

}  // namespace fp
