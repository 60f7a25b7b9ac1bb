#pragma once
// FollowCamera: keeps its object at a fixed offset from a target, easing toward it.
//
// The offset is the scene's placement: camera position minus target position, taken at start
// (or, when there is no target then, the first time one is followed). Changing the target keeps
// that offset, so the camera shows the new target from the same angle.
//
// Every late frame the camera moves from where it is toward target + offset by the fraction
// min(1, speed × deltaTime) of the way: `speed` is a rate per second of game time, so 2 is a
// lazy drift and 50 is nearly locked on. Rotation is left alone.
#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {

class FollowCamera : public ComponentOf<FollowCamera> {
public:
    Ref<Object> target;  // followed object; none: the camera stays put
    float speed = 2;     // per second, see above; below 0 reads as 0

    // Follows `o` from now on, keeping the offset (taken now if it was never taken).
    void setTarget(Object* o);
    Object* getTarget() const { return target.get(); }
    // Setter and getter for tweens and timed sequences (a follow speed tweened from 2 to 50).
    void setSpeed(float perSecond) { speed = perSecond; }
    float getSpeed() const { return speed; }

    // Camera position minus target position, world units; zero until taken.
    Vec3 offset() const { return state_->offset; }
    bool hasOffset() const { return state_->taken; }
    void setOffset(Vec3 o);
    // Jumps straight to target + offset (level start, after a teleport).
    void snap();

    // "target", "speed"
    void fields(FieldVisitor& v) override;
    void start() override;
    void lateUpdate() override;

private:
    struct State {
        Vec3 offset{0};
        bool taken = false;
    };
    void takeOffset();
    Fresh<State> state_;  // a copy takes its own offset
};

}  // namespace eng
