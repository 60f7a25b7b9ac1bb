/*
 * Checks that an animator's named triggers can be set, counted and reset singly, and that a full
 * reset returns the counts to zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/World.h"

namespace {

eng::EngineConfig memoryConfig() {
    eng::EngineConfig c;
    c.memoryPrefs = true;
    return c;
}

// An animator keeps its first triggers inline and the rest in a map: both kinds must behave alike,
// before and after a reset.
TEST(Animator, ManyTriggersAreCountedSetAndResetByNameBeforeAndAfterAReset) {
    eng::Engine engine{memoryConfig()};
    eng::Object& o = engine.world().create("Customer");
    auto& anim = o.add<eng::Animator>();
    const int kNames = 20;
    // The second round expects the same counts as the first, so a count that survived reset()
    // would show: trigger0 would read 2 instead of 1.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < kNames; ++i)
            for (int k = 0; k <= i % 3; ++k) anim.setTrigger("trigger" + std::to_string(i));
        for (int i = 0; i < kNames; ++i) {
            const std::string name = "trigger" + std::to_string(i);
            EXPECT_TRUE(anim.getTrigger(name)) << name;
            EXPECT_EQ(anim.triggerCount(name), i % 3 + 1) << name;
            // No frame runs after the triggers are set, so the elapsed time is exactly zero.
            EXPECT_EQ(anim.secondsSinceTrigger(name), 0.0) << name;
            // Only odd names are reset, which shows that their neighbours stay set.
            if (i % 2) anim.resetTrigger(name);
            EXPECT_EQ(anim.getTrigger(name), i % 2 == 0) << name;
        }
        EXPECT_FALSE(anim.getTrigger("never"));
        EXPECT_EQ(anim.triggerCount("never"), 0);
        anim.reset();
        for (int i = 0; i < kNames; ++i) EXPECT_EQ(anim.triggerCount("trigger" + std::to_string(i)), 0);
    }
}

}  // namespace
