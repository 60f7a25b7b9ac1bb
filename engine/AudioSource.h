#pragma once
// AudioSource: plays sound clips by name through one of the two mixer groups.
//
// One-shot sounds overlap (a source can start several at once). A looping source is a music
// source: the output keeps one looping clip, so play() on a looping source replaces the music,
// and disabling that source (or its object leaving the active hierarchy) stops it.
// Logging the "sound" event is the game's business, not this component's.
#include <string>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Fresh.h"

namespace eng {

class AudioSource : public ComponentOf<AudioSource> {
public:
    std::string clip;                        // clip name for play()
    bool playOnAwake = false;                // play() each time it is enabled on an active object
    bool loop = false;                       // see above
    MixerGroup group = MixerGroup::Effects;  // written as its number in scenes: 0 music, 1 effects

    // Plays `clip`: once, or as the music loop when `loop` is set. Nothing for an empty clip.
    void play();
    // Stops the music this source started; one-shots run out by themselves.
    void stop();
    // Plays `name` once through this source's group, overlapping whatever plays.
    void playOneShot(const std::string& name);
    // True while this source's loop is the music.
    bool isPlaying() const { return *looping_; }

    // "clip", "playOnAwake", "loop", "group"
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

private:
    Fresh<bool> looping_;
};

}  // namespace eng
