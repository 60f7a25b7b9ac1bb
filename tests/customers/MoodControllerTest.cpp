/*
 * Sets moods on a MoodController and checks which particle effect plays, and for how long. MoodRig
 * fills every effect list with two stopped effects, so exactly what SetNewMood starts can be
 * counted across the whole world. The parameterized test runs the same checks for each mood that
 * has a list, and the remaining tests cover replacing a mood before its time is up and moods that
 * show nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "customers/MoodController.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/World.h"

namespace {

eng::EngineConfig memoryConfig() {
    eng::EngineConfig c;
    c.memoryPrefs = true;
    return c;
}

using fp::Mood;
using fp::MoodController;

// A figure's mood holder with two effects in every list, none playing.
struct MoodRig {
    eng::Engine engine{memoryConfig()};
    MoodController* mc = nullptr;
    MoodRig() {
        eng::Object& o = engine.world().create("Moods");
        mc = &o.add<MoodController>();
        for (MoodController::Effects* list :
             {&mc->cannonMoveParticleSystem, &mc->cannonPaidParticleSystem, &mc->customerWaitParticleSystem,
              &mc->customerGetFloatParticleSystem, &mc->customerPaidParticleSystem, &mc->dropslideMoveParticleSystem,
              &mc->dropslidePaidParticleSystem, &mc->VipWaitParticleSystem, &mc->dolphinSwimParticleSystem,
              &mc->dolphinPaidParticleSystem})
            for (int i = 0; i < 2; ++i) {
                auto& fx = engine.world().create("Effect", &o).add<eng::ParticleEffect>();
                fx.playOnAwake = false;
                // Looping effects do not end by themselves, so when one stops, the controller's
                // countdown stopped it.
                fx.loop = true;
                fx.stop();  // made on an active object, it played on awake
                list->push_back(&fx);
            }
    }
    void run(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) engine.runFrame(1.0f / 60);
    }
    // Counts over the whole world rather than one list, so an effect started from a wrong list, or
    // an old one left running, raises the number.
    int playing() {
        int n = 0;
        for (auto* fx : engine.world().findObjectsOfType<eng::ParticleEffect>()) n += fx->isPlaying() ? 1 : 0;
        return n;
    }
    // Compares by identity, since either of a list's two effects may be the one chosen.
    bool inList(const MoodController::Effects& list, const eng::ParticleEffect* fx) const {
        for (auto& r : list)
            if (r.get() == fx) return true;
        return false;
    }
};

struct MoodCase {
    const char* name;
    Mood mood;
    // A pointer to member, so the case can name a list before any controller exists; the test
    // applies it to its own rig's controller.
    MoodController::Effects MoodController::*list;
};
class MoodControllerShows : public ::testing::TestWithParam<MoodCase> {};

TEST_P(MoodControllerShows, OneEffectOfTheMoodsOwnListForItsTime) {
    MoodRig rig;
    const MoodCase mc = GetParam();
    rig.mc->SetNewMood(mc.mood, 1.5f);
    EXPECT_EQ(rig.mc->mood, mc.mood);
    ASSERT_TRUE(rig.mc->currentParticleSystem);
    EXPECT_TRUE(rig.inList(rig.mc->*mc.list, rig.mc->currentParticleSystem.get()));
    EXPECT_TRUE(rig.mc->currentParticleSystem->isPlaying());
    EXPECT_EQ(rig.playing(), 1);
    EXPECT_TRUE(rig.mc->isActive);
    // 84 frames, just short of the 1.5 s asked for; the 12 after them bring the total to 1.6 s,
    // past its end.
    rig.run(1.4f);
    EXPECT_EQ(rig.playing(), 1);
    rig.run(0.2f);
    EXPECT_EQ(rig.playing(), 0);
    EXPECT_FALSE(rig.mc->isActive);
}

// DolphinWait shares the CustomerWait list, so these eleven moods cover ten lists. The last
// argument names each case after its mood.
INSTANTIATE_TEST_SUITE_P(
    MoodController, MoodControllerShows,
    ::testing::Values(MoodCase{"CannonMove", Mood::CannonMove, &MoodController::cannonMoveParticleSystem},
                      MoodCase{"CannonPaid", Mood::CannonPaid, &MoodController::cannonPaidParticleSystem},
                      MoodCase{"CustomerWait", Mood::CustomerWait, &MoodController::customerWaitParticleSystem},
                      MoodCase{"CustomerGetFloat", Mood::CustomerGetFloat,
                               &MoodController::customerGetFloatParticleSystem},
                      MoodCase{"CustomerPaid", Mood::CustomerPaid, &MoodController::customerPaidParticleSystem},
                      MoodCase{"DropSlideMove", Mood::DropSlideMove, &MoodController::dropslideMoveParticleSystem},
                      MoodCase{"DropSlidePaid", Mood::DropSlidePaid, &MoodController::dropslidePaidParticleSystem},
                      MoodCase{"VipWait", Mood::VipWait, &MoodController::VipWaitParticleSystem},
                      MoodCase{"DolphinSwim", Mood::DolphinSwim, &MoodController::dolphinSwimParticleSystem},
                      MoodCase{"DolphinWait", Mood::DolphinWait, &MoodController::customerWaitParticleSystem},
                      MoodCase{"DolphinPaid", Mood::DolphinPaid, &MoodController::dolphinPaidParticleSystem}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoodController, ANewMoodStopsTheOldEffectAndItsCountdown) {
    MoodRig rig;
    rig.mc->SetNewMood(Mood::CannonMove, 1);
    // Kept as a raw pointer because the next SetNewMood replaces currentParticleSystem.
    eng::ParticleEffect* first = rig.mc->currentParticleSystem.get();
    rig.run(0.5f);
    rig.mc->SetNewMood(Mood::CannonPaid, 2);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_EQ(rig.mc->prevParticleSystem.get(), first);
    rig.run(1);  // the first countdown would have ended here
    EXPECT_EQ(rig.playing(), 1);
    EXPECT_TRUE(rig.inList(rig.mc->cannonPaidParticleSystem, rig.mc->currentParticleSystem.get()));
    // 2.1 s after the second mood began, so its own 2 s have run out.
    rig.run(1.1f);
    EXPECT_EQ(rig.playing(), 0);
}

TEST(MoodController, NormalShowsNothing) {
    MoodRig rig;
    rig.mc->SetNewMood(Mood::CustomerGetFloat, 5);
    // The 5 s given here do not matter: Normal stops the running effect at once, before another
    // frame has run.
    rig.mc->SetNewMood(Mood::Normal, 5);
    EXPECT_EQ(rig.mc->mood, Mood::Normal);
    EXPECT_EQ(rig.playing(), 0);
    rig.mc->customerPaidParticleSystem.clear();
    rig.mc->SetNewMood(Mood::CustomerPaid, 1);  // an empty list plays nothing either
    EXPECT_EQ(rig.playing(), 0);
}

}  // namespace
