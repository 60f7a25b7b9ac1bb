/*
 * Turns a source's settings into calls on the engine's audio output, with looping_ recording that
 * this source started the music.
 */
#include "engine/AudioSource.h"

#include "engine/Engine.h"
#include "engine/Fields.h"

namespace eng {

void AudioSource::play() {
    if (clip.empty()) return;
    if (loop) {
        engine().audio().playMusic(clip);
        *looping_ = true;
    } else {
        engine().audio().playOneShot(clip, group);
    }
}

void AudioSource::stop() {
    // Without this test, disabling a source that only played one-shots would silence music started
    // elsewhere.
    if (!*looping_) return;
    *looping_ = false;
    engine().audio().playMusic("");
}

void AudioSource::playOneShot(const std::string& name) {
    if (!name.empty()) engine().audio().playOneShot(name, group);
}

void AudioSource::fields(FieldVisitor& v) {
    v.field("clip", clip);
    v.field("playOnAwake", playOnAwake);
    v.field("loop", loop);
    v.field("group", group);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace eng
