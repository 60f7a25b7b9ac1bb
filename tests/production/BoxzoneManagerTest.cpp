#include <gtest/gtest.h>

#include "engine/PreferenceStore.h"
#include "frame/Keys.h"
#include "tests/production/ProductionRig.h"

namespace {

using prodtest::RigEngine;
using fp::Types;

// Game seconds at which each box arrived, for a player standing in the box area from the start.
std::vector<double> arrivals(RigEngine& t, double until) {
    std::vector<double> at;
    t.rig.standAt(prodtest::kBoxAreaAt);
    std::size_t seen = 0;
    const double t0 = t.engine->time().time;
    while (t.engine->time().time - t0 < until) {
        t.rig.frames(1);
        if (t.rig.inventory->items.size() != seen) {
            seen = t.rig.inventory->items.size();
            at.push_back(t.engine->time().time - t0);
        }
    }
    return at;
}

TEST(BoxzoneManager, HandsOneBoxPerDelayUntilTheStackIsFull) {
    struct Case {
        const char* record;   // stored "BoxesArea"; nullptr: none stored
        float boost;          // GameManager::boxMultiple
        int level;
        double delay;         // D, seconds
        double interval;      // seconds between boxes: D, but never less than a box's flight (0.1 s)
    };
    const Case cases[] = {
        {nullptr, 1.0f, 0, 1.5, 1.5},         // the default "0_150"
        {nullptr, 1.6f, 0, 0.9375, 0.9375},   // during the reward boost
        {"2_300", 1.0f, 2, 2.0, 2.0},         // above 2 s acts as 2 s
        {"1_5", 1.0f, 1, 0.1, 0.1},           // below 0.1 s acts as 0.1 s
        {"1_5", 1.6f, 1, 0.0625, 0.1},        // ...before the boost divides it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record ? c.record : "default");
        prodtest::Options opt;
        opt.boxMultiple = c.boost;
        RigEngine t(opt, [&](eng::Engine& e) {
            if (c.record) e.prefs().setString(fp::keys::BoxesArea.name, c.record);
        });
        EXPECT_EQ(t.rig.boxArea->level, c.level);
        EXPECT_NEAR(t.rig.boxArea->EffectiveDelay(), c.delay, 1e-6);

        const std::vector<double> at = arrivals(t, 6 * c.interval + 3.0);
        ASSERT_EQ(at.size(), 5u) << "five boxes fit; a sixth is not handed over";
        for (std::size_t i = 1; i < at.size(); ++i)
            EXPECT_NEAR(at[i] - at[i - 1], c.interval, 0.06) << "between boxes " << i << " and " << i + 1;
        EXPECT_EQ(t.rig.carried(Types::BOX), 5);
    }
}

TEST(BoxzoneManager, ShowsTheCoolDownOnlyWhileAFurtherBoxWouldFit) {
    RigEngine t;
    auto& rig = t.rig;
    const std::vector<double> at = arrivals(t, 1.5 * 3 + 0.75);  // three boxes, then half a delay
    ASSERT_EQ(at.size(), 3u);
    EXPECT_TRUE(rig.coolDown->activeSelf()) << "the fourth box will leave room for a fifth";
    EXPECT_GT(rig.boxArea->coolDownImage->fillAmount, 0.3f);
    EXPECT_LT(rig.boxArea->coolDownImage->fillAmount, 0.7f);

    rig.seconds(2.0);  // the fourth box (count 3 → room for one more): shown again
    ASSERT_EQ(rig.inventory->items.size(), 4u);
    EXPECT_TRUE(rig.coolDown->activeSelf());
    rig.seconds(1.7);  // the fifth and last box fits: no new display; the previous one has run out
    ASSERT_EQ(rig.inventory->items.size(), 5u);
    EXPECT_FALSE(rig.coolDown->activeSelf());
    EXPECT_FALSE(rig.boxArea->gettingItem);
}

TEST(BoxzoneManager, LeavingHidesTheRingAtOnceAndTheTimerKeepsRunning) {
    RigEngine t;
    auto& rig = t.rig;
    ASSERT_EQ(arrivals(t, 1.5 + 0.5).size(), 1u);
    ASSERT_TRUE(rig.coolDown->activeSelf());

    rig.standAt(prodtest::kAway);
    rig.frames(2);
    EXPECT_FALSE(rig.coolDown->activeSelf());
    EXPECT_FALSE(rig.boxArea->playerInside);

    rig.seconds(2.0);  // away for longer than the delay
    rig.standAt(prodtest::kBoxAreaAt);
    rig.frames(3);     // the next physics steps inside
    EXPECT_EQ(rig.inventory->items.size(), 2u) << "a box at once on coming back";
}

}  // namespace
