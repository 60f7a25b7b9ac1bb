#pragma once
// SdlAudio: the engine's audio output through SDL_mixer, with the synthesised clips.
//
// Channel 0 is reserved for music (looped); the other channels form the effects group, where
// one-shot sounds overlap (the oldest is cut when all are busy). "MusicVolume" and "SfxVolume"
// are in decibels: 0 dB is full volume, -80 dB (or lower) silent.
//
// Without a sound card it falls back to SDL's dummy driver and goes on silently; if even that
// fails, every call still works and only remembers what was asked.
#include <array>
#include <string>
#include <vector>

#include "app/desktop/SoundSynth.h"
#include "engine/Audio.h"

struct Mix_Chunk;

namespace desk {

class SdlAudio final : public eng::AudioOutput {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playOneShot(const std::string& clip, eng::MixerGroup group = eng::MixerGroup::Effects) override;
    void playMusic(const std::string& clip) override;
    void setVolume(const std::string& parameter, float decibels) override;
    float volume(const std::string& parameter) const override;

    // True when a mixer device is open (possibly the dummy driver).
    bool open() const { return open_; }
    // The SDL audio driver in use ("pulseaudio", "dummy", …), empty when none.
    const std::string& driver() const { return driver_; }
    // What was last asked (tests and the log): the clip name, the number of one-shots, the music.
    const std::string& lastClip() const { return lastClip_; }
    int played() const { return played_; }
    const std::string& music() const { return music_; }
    // Mixer volume 0..128 for a level in decibels.
    static int mixerVolume(float decibels);

private:
    Mix_Chunk* chunkFor(const std::string& name);
    void applyVolumes();

    bool open_ = false;
    bool ownsAudio_ = false;
    std::string driver_;
    std::array<std::vector<std::int16_t>, static_cast<std::size_t>(SoundClip::Count)> pcm_;
    std::array<Mix_Chunk*, static_cast<std::size_t>(SoundClip::Count)> chunks_{};
    std::string lastClip_, music_;
    int played_ = 0;
    float musicDb_ = 0, sfxDb_ = 0;
    std::vector<bool> channelIsMusic_;  // one-shots played in the music group follow its volume
};

}  // namespace desk
