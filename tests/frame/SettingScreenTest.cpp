// The settings screen on the shipped levels, pressed as a player presses it: the switches reach
// the mixer and the haptics and survive a restart; opening pauses the level; the back key closes
// the screen on top and quits only when none is open.
#include <string>

#include <gtest/gtest.h>

#include "ads_settings/SettingScript.h"
#include "engine/Audio.h"
#include "engine/Haptics.h"
#include "engine/UIImage.h"
#include "frame/BackButton.h"
#include "tests/frame/ScreensRig.h"

namespace {

using screenstest::LevelRun;

float sfx(LevelRun& l) { return l.s->engine().audio().volume("SfxVolume"); }
float music(LevelRun& l) { return l.s->engine().audio().volume("MusicVolume"); }
bool haptics(LevelRun& l) { return l.s->engine().haptics().enabled(); }
// Which picture of a switch shows: "On", "Off", or "" when not exactly one of them.
std::string picture(LevelRun& l, const std::string& row, const std::string& button) {
    eng::Object* b = l.s->world().findByName("SettingsCanvas", true)->find("SettingsPanel/" + row + "/" + button);
    if (!b) return "";
    const bool on = b->find("On")->activeSelf(), off = b->find("Off")->activeSelf();
    return on == off ? "" : on ? "On" : "Off";
}

TEST(SettingScreen, AFreshInstallStartsWithSoundAndMusicOnAndHapticsOff) {
    LevelRun l;
    ASSERT_TRUE(l.start(1));
    EXPECT_EQ(sfx(l), 0.0f);
    EXPECT_EQ(music(l), -20.0f);
    EXPECT_FALSE(haptics(l));
    EXPECT_EQ(picture(l, "Sound", "SoundToggle"), "On");
    EXPECT_EQ(picture(l, "Music", "MusicToggle"), "On");
    EXPECT_EQ(picture(l, "Haptic", "HapticToggle"), "Off");
}

TEST(SettingScreen, TheSwitchesReachTheMixerAndTheHapticsAndSurviveARestart) {
    LevelRun l;
    ASSERT_TRUE(l.start(2, {}, "3 press SettingsButton\n3.5 press SoundToggle\n3.6 press MusicToggle\n"
                                "3.7 press HapticToggle\n3.8 press PrivacyButton\n4 press SettingsClose\n"));
    l.run(3);
    EXPECT_EQ(sfx(l), -80.0f);
    EXPECT_EQ(music(l), -80.0f);
    EXPECT_TRUE(haptics(l));
    EXPECT_EQ(l.s->prefs().getInt("SoundOn", -1), 0);
    EXPECT_EQ(l.s->prefs().getInt("MusicOn", -1), 0);
    EXPECT_EQ(l.s->prefs().getInt("HapticOn", -1), 1);
    EXPECT_EQ(picture(l, "Sound", "SoundToggle"), "Off");
    EXPECT_FALSE(l.shown("SettingsPanel"));

    ASSERT_TRUE(l.start(0));  // the application again, on the same data
    EXPECT_EQ(sfx(l), -80.0f);
    EXPECT_EQ(music(l), -80.0f);
    EXPECT_TRUE(haptics(l));
    EXPECT_EQ(picture(l, "Music", "MusicToggle"), "Off");
    EXPECT_EQ(picture(l, "Haptic", "HapticToggle"), "On");

    // And back on: music returns at its own level, below the effects.
    ASSERT_TRUE(l.press("SettingsButton"));
    ASSERT_TRUE(l.press("MusicToggle"));
    ASSERT_TRUE(l.press("SoundToggle"));
    EXPECT_EQ(music(l), -20.0f);
    EXPECT_EQ(sfx(l), 0.0f);
}

TEST(SettingScreen, ADamagedStoredSwitchMutesAndShowsTheSwitchOff) {
    LevelRun l;
    ASSERT_TRUE(l.start(1));
    l.s->prefs().setInt("MusicOn", 7);
    ASSERT_TRUE(l.start(0));
    EXPECT_EQ(music(l), -80.0f);
    EXPECT_EQ(picture(l, "Music", "MusicToggle"), "Off");
    ASSERT_TRUE(l.press("SettingsButton"));
    ASSERT_TRUE(l.press("MusicToggle"));  // one press turns it on, as the picture promised
    EXPECT_EQ(music(l), -20.0f);
    EXPECT_EQ(l.s->prefs().getInt("MusicOn", -1), 1);
}

TEST(SettingScreen, OpeningPausesTheLevelAndItsInterstitialTimerAndClosingReleasesThem) {
    LevelRun l;
    ASSERT_TRUE(l.start(2));
    ASSERT_TRUE(l.press("StorySkip"));
    l.run(2);
    EXPECT_TRUE(l.services().bannerShown());  // after the story, from level 2 on
    ASSERT_TRUE(l.press("SettingsButton"));
    ASSERT_TRUE(l.shown("SettingsPanel"));
    EXPECT_TRUE(l.gm().isPaused);
    EXPECT_FALSE(l.gm().canAdTimerIncrease);
    EXPECT_FALSE(l.services().bannerShown());
    const float clock = l.gm().time, timer = l.gm().adTimer;
    ASSERT_TRUE(l.press("SettingsButton"));  // opening an open panel does nothing
    l.run(4);
    EXPECT_EQ(l.gm().time, clock);
    EXPECT_EQ(l.gm().adTimer, timer);
    // The background has faded in to opaque and the panel has grown to its size.
    auto* script = l.s->world().findByName("SettingsCanvas")->get<fp::SettingScript>();
    EXPECT_EQ(script->settingsPanelBackground->color.a, 1.0f);
    EXPECT_EQ(script->settingsPanel->localScale().x, 1.0f);

    ASSERT_TRUE(l.press("SettingsClose"));
    EXPECT_FALSE(l.gm().isPaused);
    EXPECT_TRUE(l.gm().canAdTimerIncrease);
    EXPECT_TRUE(l.services().bannerShown());
    EXPECT_TRUE(l.shown("SettingsPanel"));  // it shrinks away first
    l.run(1);
    EXPECT_FALSE(l.shown("SettingsPanel"));
    EXPECT_FALSE(l.shown("SettingsCanvas/Background"));
    EXPECT_GT(l.gm().time, clock);
}

TEST(SettingScreen, InTheFirstLevelClosingShowsNoBanner) {
    LevelRun l;
    ASSERT_TRUE(l.start(1, {}, "3 press StorySkip\n3.2 press SettingsButton\n3.6 press SettingsClose\n"));
    l.run(3);
    EXPECT_FALSE(l.shown("SettingsPanel"));
    EXPECT_FALSE(l.services().bannerShown());
}

TEST(SettingScreen, TheConnectivityCheckLeavesAnOpenPanelPaused) {
    LevelRun l;
    ASSERT_TRUE(l.start(2, {"--cohort", "CheckInternet - iOS"}));
    ASSERT_TRUE(l.press("StorySkip"));
    ASSERT_TRUE(l.press("SettingsButton"));
    l.run(7);  // checks at 1 s and every 5 s after, the network there all along
    EXPECT_TRUE(l.gm().isPaused);
    EXPECT_FALSE(l.gm().canAdTimerIncrease);
    ASSERT_TRUE(l.press("SettingsClose"));
    // With the panel closed the checks go on releasing as before; an outage still stops everything.
    l.s->engine().setNetworkReachable(false);
    l.run(6);
    EXPECT_TRUE(l.gm().isPaused);
    EXPECT_EQ(l.s->engine().time().timeScale, 0.0f);
    l.s->engine().setNetworkReachable(true);
    l.run(6);
    EXPECT_FALSE(l.gm().isPaused);
    EXPECT_TRUE(l.gm().canAdTimerIncrease);
    EXPECT_EQ(l.s->engine().time().timeScale, 1.0f);
}

// ---- the back key ---------------------------------------------------------------------------------

TEST(BackKey, ClosesTheScreenOnTopFirstAndQuitsOnlyWhenNoneIsOpen) {
    LevelRun l;
    // The story opens with the level; the settings are opened over it.
    ASSERT_TRUE(l.start(2, {}, "3.0 press SettingsButton\n3.5 back\n4.0 back\n4.5 back\n"));
    ASSERT_TRUE(l.shown("StoryPanel"));
    l.run(3.2 - l.s->clock());
    ASSERT_TRUE(l.shown("SettingsPanel"));
    l.run(0.4);  // 3.6: the settings (drawn above the story) closed by the key, as their button does
    EXPECT_TRUE(l.shown("StoryPanel"));
    EXPECT_FALSE(l.gm().isPaused);
    l.run(0.5);  // 4.1: the story skipped by the key
    EXPECT_FALSE(l.shown("StoryPanel"));
    EXPECT_TRUE(l.services().bannerShown());
    EXPECT_FALSE(l.s->quitRequested());
    l.run(0.5);  // 4.6: nothing open: the key quits, as a phone's back key leaves the game
    EXPECT_TRUE(l.s->quitRequested());
}

TEST(BackKey, FindsNothingToCloseInAParkWithoutOpenScreens) {
    LevelRun l;
    ASSERT_TRUE(l.start(2));
    ASSERT_TRUE(l.press("StorySkip"));
    EXPECT_EQ(fp::BackButton::topOpenScreen(l.s->world()), nullptr);
    EXPECT_FALSE(fp::BackButton::press(l.s->world()));
}

}  // namespace
