#pragma once
// SoundManager: the one shared one-shot sound player. Sounds overlap whatever is playing; each
// one also goes to the event log as {"type": "sound", "clip": name}.
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class AudioSource;
}

namespace fp {

class SoundManager : public eng::ComponentOf<SoundManager> {
public:
    static SoundManager* SharedInstance;  // set when it wakes

    eng::Ref<eng::AudioSource> source;    // the audio source on the same object, found at wake-up

    int executionOrder() const override { return -50; }  // before the objects that play through it
    void wake() override;
    void onDestroy() override;

    // Plays `clip` once through the shared source (the effects group when the object has no
    // source), overlapping any sound already playing; an empty name plays nothing.
    void PlaySound(std::string_view clip);
};

}  // namespace fp
