#pragma once
// ParticleEffect: a burst of small coloured bits (confetti, splashes, skate sparks) that the
// window draws around its object while it plays. Only the timing lives here; what the bits look
// like is the renderer's choice from the fields below.
//
// A play lasts `duration` seconds of game time, or repeats while `loop` is set. With
// `playOnAwake` it starts each time it is enabled on an active object (activating the object
// replays it). It moves with its object; detach() leaves it in place when the object it hangs on
// moves on or is destroyed.
#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/Math.h"

namespace eng {

class ParticleEffect : public ComponentOf<ParticleEffect> {
public:
    Color color{1, 1, 1, 1};
    float duration = 1;        // seconds of one play
    bool loop = false;
    bool playOnAwake = true;
    int count = 20;            // bits per play
    float size = 0.15f;        // world units per bit
    float speed = 3;           // world units per second the bits fly out at

    // Starts over from the beginning.
    void play();
    // Ends the play at once.
    void stop();
    // True from play until stop, or until `duration` has passed without `loop`.
    bool isPlaying() const { return state_->playing; }
    // Seconds of game time since the current play began (0 when not playing).
    float elapsed() const { return state_->playing ? state_->elapsed : 0.0f; }
    // Plays started since the effect was made (tests, the state dump).
    int playCount() const { return state_->plays; }
    // Moves the object to the scene root, keeping its world pose.
    void detach();

    // "color", "duration", "loop", "playOnAwake", "count", "size", "speed"
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void update() override;

private:
    struct State {
        bool playing = false;
        float elapsed = 0;
        int plays = 0;
    };
    Fresh<State> state_;
};

}  // namespace eng
