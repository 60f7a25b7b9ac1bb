#pragma once
// Audio: clips by name through two mixer groups. The window front end plays them with SDL_mixer;
// headless runs keep the null output, which only remembers what was asked.
#include <string>

namespace eng {

enum class MixerGroup { Music, Effects };

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Plays `clip` once; one-shot sounds overlap.
    virtual void playOneShot(const std::string& clip, MixerGroup group = MixerGroup::Effects) = 0;
    // Loops `clip` as music, replacing any music playing; empty stops it.
    virtual void playMusic(const std::string& clip) = 0;
    // Exposed mixer parameter ("SfxVolume", "MusicVolume") in decibels; -80 is silent.
    virtual void setVolume(const std::string& parameter, float decibels) = 0;
    virtual float volume(const std::string& parameter) const = 0;
};

class NullAudio final : public AudioOutput {
public:
    void playOneShot(const std::string& clip, MixerGroup) override { lastClip = clip; ++played; }
    void playMusic(const std::string& clip) override { music = clip; }
    void setVolume(const std::string& parameter, float db) override {
        (parameter == "MusicVolume" ? musicDb : sfxDb) = db;
    }
    float volume(const std::string& parameter) const override { return parameter == "MusicVolume" ? musicDb : sfxDb; }
    std::string lastClip, music;
    int played = 0;
    float musicDb = 0, sfxDb = 0;
};

}  // namespace eng
