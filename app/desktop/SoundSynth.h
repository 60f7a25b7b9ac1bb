#pragma once
// SoundSynth: the game's sound clips, made at start from sine, triangle and noise voices under
// short envelopes (no sound files). Output is signed 16-bit PCM, channels interleaved.
//
// Clips: pickup (rising blip), drop (soft thud), money (coin ding), buy (rising arpeggio),
// pump (air hiss with a thump), splash (falling noise wash), music (a seamless 8-bar loop).
// The noise comes from a fixed-seed generator, so a clip is the same on every run.
#include <cstdint>
#include <string_view>
#include <vector>

namespace desk {

enum class SoundClip : std::uint8_t { Pickup, Drop, Money, Buy, Pump, Splash, Music, Count };

class SoundSynth {
public:
    // `sampleRate` in Hz, `channels` 1 or 2 (the mixer's obtained format).
    SoundSynth(int sampleRate, int channels);
    std::vector<std::int16_t> render(SoundClip clip) const;

    // The clip's own name: "pickup", "drop", "money", "buy", "pump", "splash", "music".
    static const char* name(SoundClip clip);
    // The clip a scene's sound name asks for: its own name, or the first of these words it
    // contains (case-insensitive): pick, drop, money/coin/cash, buy/unlock/upgrade/level,
    // pump, splash/slide/water/ride, music. False when none fits.
    static bool resolve(std::string_view soundName, SoundClip& out);

    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }

private:
    int rate_;
    int channels_;
};

}  // namespace desk
