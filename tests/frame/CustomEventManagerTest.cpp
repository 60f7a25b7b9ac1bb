/*
 * Checks how player events are named and logged, when one of them also counts as an action for
 * interstitial pacing, and how sounds are played and logged. The event tests send through a
 * manager that shares its object with the game manager and the ad pacing. They then read the
 * outcome from two places: the event log in the test's data folder and the pacing's checkingForAd
 * flag. The sound tests compare the same log with the counters of the null audio device.
 */
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/PreferenceStore.h"
#include "ads_settings/AdManager.h"
#include "frame/GameManager.h"
#include "frame/CustomEventManager.h"
#include "frame/SoundManager.h"
#include "FrameTestSupport.h"

namespace {

using fp::CustomEventManager;
using fptest::FrameEngine;

// A level with interstitial pacing in a cohort where actions count, its timer past the action
// interval: a reported player action uses up the level's action trigger (checkingForAd).
struct EventFixture : FrameEngine {
    CustomEventManager* events = nullptr;
    fp::AdManager* ads = nullptr;
    EventFixture() : FrameEngine("30_60_SecondAd") {
        eng::Object& o = world().create("GameManager");
        auto& gm = o.add<fp::GameManager>();
        ads = &o.add<fp::AdManager>();
        events = &o.add<CustomEventManager>();
        engine->runFrame(1.0f / 60);  // started: the cohort's intervals are in
        // No level is stored when the manager wakes, so it runs as level 1, where interstitials
        // are off. The flag has to be set by hand for an action to count.
        gm.canShowAd = true;
        // 40 lies between this cohort's two intervals, 30 with an action and 60 without, so an
        // action is enough while the timer alone is not yet due.
        gm.adTimer = 40;
    }
    // Reads a flag, not a tally: two reported actions would still give 1.
    int actions() const { return ads->checkingForAd ? 1 : 0; }
};

TEST(CustomEventManager, NamesTheEventAfterTheStoredLevelAndReportsNoActionWithoutTheAdFlag) {
    EventFixture f;
    // Stored after the manager was built, so the name below shows that the level is read when the
    // event is sent.
    f.engine->prefs().setInt("PlayerLevel", 4);
    f.events->SendCustomEvent("Completed", false);
    auto tracked = fptest::eventsOfType(f.eventsFile(), "event");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0]["name"], "level4-Completed");
    EXPECT_FALSE(tracked[0].contains("properties"));
    EXPECT_EQ(f.actions(), 0);
}

TEST(CustomEventManager, TheAdFlagReportsAPlayerActionAfterTracking) {
    EventFixture f;  // no stored level: level 1
    f.events->SendCustomEvent("UnlockSlide2", true);
    auto tracked = fptest::eventsOfType(f.eventsFile(), "event");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0]["name"], "level1-UnlockSlide2");
    EXPECT_EQ(f.actions(), 1);
}

TEST(CustomEventManager, WithoutPacingAPlayerActionDoesNothing) {
    // This engine has no AdManager. The assertion makes sure that no instance from elsewhere is
    // left to receive the action.
    FrameEngine f;
    auto& events = f.world().create("Events").add<CustomEventManager>();
    ASSERT_EQ(fp::AdManager::Instance, nullptr);
    events.SendCustomEvent("Buy", true);
    EXPECT_EQ(fptest::eventsOfType(f.eventsFile(), "event").size(), 1u);
}

TEST(CustomEventManager, TheDataFormPutsABlankAfterLevelAndCarriesOneProperty) {
    EventFixture f;
    f.engine->prefs().setInt("PlayerLevel", 9);  // the data form takes its level from the caller
    f.events->SendCustomEventWithData(3, "GiftOpened", "gift", "Skate");
    // The number 5 is passed here, but the log holds the string "5".
    f.events->SendCustomEventWithData(12, "Claim", "day", 5);
    auto tracked = fptest::eventsOfType(f.eventsFile(), "event");
    ASSERT_EQ(tracked.size(), 2u);
    EXPECT_EQ(tracked[0]["name"], "level 3-GiftOpened");
    EXPECT_EQ(tracked[0]["properties"], (nlohmann::json{{"gift", "Skate"}}));
    EXPECT_EQ(tracked[1]["name"], "level 12-Claim");
    EXPECT_EQ(tracked[1]["properties"], (nlohmann::json{{"day", "5"}}));
    EXPECT_EQ(f.actions(), 0);
}

TEST(CustomEventManager, TheSharedInstanceGoesWithItsObject) {
    FrameEngine f;
    eng::Object& o = f.world().create("Events");
    auto& events = o.add<CustomEventManager>();
    EXPECT_EQ(CustomEventManager::SharedInstance, &events);
    f.world().destroy(&o);
    // The pointer is checked after one more frame, so clearing it within the destroy call itself
    // is not required.
    f.engine->runFrame(1.0f / 60);
    EXPECT_EQ(CustomEventManager::SharedInstance, nullptr);
}

TEST(SoundManager, PlaysEachClipOnceAndLogsIt) {
    FrameEngine f;
    auto& sound = f.world().create("Sound").add<fp::SoundManager>();
    ASSERT_EQ(fp::SoundManager::SharedInstance, &sound);
    sound.PlaySound("buy");
    sound.PlaySound("buy");  // overlapping one-shots are separate plays
    sound.PlaySound("");     // a zone without a sound plays nothing
    auto played = fptest::eventsOfType(f.eventsFile(), "sound");
    // Three calls, two entries: the empty name is neither played nor logged.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0]["clip"], "buy");
    auto& audio = static_cast<eng::NullAudio&>(f.engine->audio());
    EXPECT_EQ(audio.played, 2);
    EXPECT_EQ(audio.lastClip, "buy");
}

TEST(SoundManager, PlaysThroughTheSourceOnItsObject) {
    FrameEngine f;
    // Created inactive so that both components are in place before activation wakes them.
    eng::Object& o = f.world().create("Sound", nullptr, false);
    auto& source = o.add<eng::AudioSource>();
    auto& sound = o.add<fp::SoundManager>();
    o.setActive(true);
    EXPECT_EQ(sound.source.get(), &source);
    sound.PlaySound("coin");
    auto& audio = static_cast<eng::NullAudio&>(f.engine->audio());
    EXPECT_EQ(audio.played, 1);
    EXPECT_EQ(audio.lastClip, "coin");
    EXPECT_EQ(fptest::eventsOfType(f.eventsFile(), "sound").size(), 1u);
}

}  // namespace
