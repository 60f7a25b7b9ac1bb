/*
 * Checks the sound side of the desktop app without a sound card. The synth tests render clips to
 * 16-bit style sample buffers and measure them: peak, length, quiet ends and equality between two
 * synths. The name test feeds scene sound names through the resolver, and the audio tests cover
 * the decibel scale and then a device opened on SDL's dummy driver, read back through its counters
 * and last names.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>

#include "app/desktop/SdlAudio.h"
#include "app/desktop/SoundSynth.h"

using desk::SoundClip;
using desk::SoundSynth;

TEST(SoundSynth, MakesEveryClipAudibleAndShort) {
    SoundSynth synth(44100, 2);
    for (int i = 0; i < static_cast<int>(SoundClip::Count); ++i) {
        const auto clip = static_cast<SoundClip>(i);
        SCOPED_TRACE(SoundSynth::name(clip));
        const auto pcm = synth.render(clip);
        ASSERT_FALSE(pcm.empty());
        ASSERT_EQ(pcm.size() % 2, 0u);
        int peak = 0;
        for (auto s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << "too quiet to hear";
        // Samples of the two channels are interleaved, so the size is halved before dividing by
        // the rate: 44100 samples make 0.5 s, not 1 s.
        const double seconds = static_cast<double>(pcm.size()) / 2 / 44100;
        if (clip != SoundClip::Music) {
            EXPECT_LT(seconds, 1.0);
        }
    }
}

TEST(SoundSynth, LoopsTheMusicSeamlesslyOverWholeBars) {
    SoundSynth synth(22050, 1);
    const auto pcm = synth.render(SoundClip::Music);
    // The 32 beats last 0.5 s each, which gives 16 s, and one channel means one sample per tick of
    // the rate.
    EXPECT_EQ(pcm.size(), 16u * 22050u);  // 8 bars of 4 beats at 120 bpm
    // Both ends are near silence, so the loop point does not click.
    EXPECT_LT(std::abs(static_cast<int>(pcm.front())), 300);
    EXPECT_LT(std::abs(static_cast<int>(pcm.back())), 300);
}

TEST(SoundSynth, RendersTheSameClipOnEveryRun) {
    SoundSynth a(44100, 2), b(44100, 2);
    EXPECT_EQ(a.render(SoundClip::Splash), b.render(SoundClip::Splash));
}

TEST(SoundSynth, ResolvesSceneSoundNamesByTheirWords) {
    struct Case {
        const char* name;
        bool found;
        SoundClip clip;
    };
    const Case cases[] = {
        {"pickup", true, SoundClip::Pickup},          {"pickupItemSound", true, SoundClip::Pickup},
        {"dropItemSound", true, SoundClip::Drop},     {"dropMoneySound", true, SoundClip::Money},
        {"PickupMoney", true, SoundClip::Money},      {"buySound", true, SoundClip::Buy},
        {"pumpSound", true, SoundClip::Pump},         {"slideSound", true, SoundClip::Splash},
        {"splash", true, SoundClip::Splash},          {"MusicLoop", true, SoundClip::Music},
        {"cannonSfx", false, SoundClip::Pickup},      {"", false, SoundClip::Pickup},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a resolver that returns true without setting the
        // clip fails.
        SoundClip got = SoundClip::Count;
        EXPECT_EQ(SoundSynth::resolve(c.name, got), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(got, c.clip) << c.name;
        }
    }
}

TEST(SdlAudio, MapsDecibelsToMixerVolume) {
    EXPECT_EQ(desk::SdlAudio::mixerVolume(0), 128);
    // The scale is 128 × 10^(dB/20), rounded: -20 dB gives 12.8, hence 13, and -6 dB gives 64.15,
    // hence 64. Gains above 0 dB stay at 128.
    EXPECT_EQ(desk::SdlAudio::mixerVolume(-20), 13);
    EXPECT_EQ(desk::SdlAudio::mixerVolume(-6), 64);
    EXPECT_EQ(desk::SdlAudio::mixerVolume(-80), 0);
    EXPECT_EQ(desk::SdlAudio::mixerVolume(-200), 0);
    EXPECT_EQ(desk::SdlAudio::mixerVolume(10), 128);
}

TEST(SdlAudio, PlaysOnTheDummyDriverWithoutASoundCard) {
    // SDL picks its driver when audio is initialised, so this has to be set before open().
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    desk::SdlAudio audio;
    EXPECT_TRUE(audio.open());
    audio.setVolume("MusicVolume", -20);
    audio.setVolume("SfxVolume", -80);
    EXPECT_EQ(audio.volume("MusicVolume"), -20);
    EXPECT_EQ(audio.volume("SfxVolume"), -80);
    audio.playOneShot("pickupItemSound");
    audio.playOneShot("no such sound");  // unknown names are remembered, not played
    for (int i = 0; i < 40; ++i) audio.playOneShot("money");  // more than the channels: oldest cut
    audio.playMusic("music");
    // One pickup, one unknown name and 40 times money make 42: the unknown name counts, the music
    // does not.
    EXPECT_EQ(audio.played(), 42);
    EXPECT_EQ(audio.lastClip(), "money");
    EXPECT_EQ(audio.music(), "music");
    audio.playMusic("");
    EXPECT_EQ(audio.music(), "");
}
