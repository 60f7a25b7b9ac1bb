/*
 * Plays one-shot sounds by name through the object's audio source, or through the engine's audio
 * when it has none, and logs them.
 */
#include "frame/SoundManager.h"

#include <string>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/EventLog.h"
#include "engine/Object.h"

namespace fp {

SoundManager* SoundManager::SharedInstance = nullptr;

void SoundManager::wake() {
    SharedInstance = this;
    source = get<eng::AudioSource>();
}

void SoundManager::onDestroy() {
    // If another manager has woken since, the pointer is that one's and must stay.
    if (SharedInstance == this) SharedInstance = nullptr;
}

void SoundManager::PlaySound(std::string_view clip) {
    if (clip.empty()) return;
    const std::string name(clip);
    if (eng::AudioSource* s = source.get())
        s->playOneShot(name);
    else
        engine().audio().playOneShot(name, eng::MixerGroup::Effects);
    engine().events().write("sound", {{"clip", name}});
}

}  // namespace fp
