#pragma once
// WalkToTarget: steers the joystick toward a named object until the player stands in it.
//
// "Stands in it" means the player's feet (its object's position) lie inside the footprint of the
// target's trigger collider by a margin (kInsideMargin, less for a small zone), not merely that the
// player's capsule touches it: zones that act on a player standing still (pay-in zones) need the
// player well inside, where a turn or a slide along a wall does not take it out again. The target's trigger is the first
// trigger collider on the object or, failing that, under it; an object without one is reached when
// the feet are within `kArrivalRadius` of its position on the ground plane.
//
// The joystick is held at full length along the ground direction (x, z) toward the trigger's centre,
// re-aimed every frame, and released on arrival, when the target or the player goes away, or when
// another command takes the joystick.
#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Engine;
class Object;
class Collider;
}  // namespace eng

namespace app {

class WalkToTarget {
public:
    static constexpr float kArrivalRadius = 0.3f;  // units, for targets without a trigger
    static constexpr float kInsideMargin = 0.2f;   // units inside the zone's edge

    // Aims at the active object named `name`; false (nothing held) when there is none.
    bool start(eng::Engine& engine, const std::string& name);
    // Re-aims the joystick for this frame, or releases it on arrival. Call once per input phase.
    void steer(eng::Engine& engine);
    // Lets go of the target without touching the joystick (another command now holds it).
    void cancel();
    bool active() const { return walking_; }

    // True when the point `feet` lies inside the footprint of `trigger` (inside its shape once the
    // height is brought into the shape's vertical extent), at least `margin` units from its edge
    // along the ground axes; the margin shrinks to a quarter of a small zone's width.
    static bool standsInside(const eng::Collider& trigger, eng::Vec3 feet, float margin = kInsideMargin);
    // The trigger collider that marks `target`'s zone, or nullptr.
    static eng::Collider* zoneOf(const eng::Object& target);

private:
    eng::Ref<eng::Object> target_;
    eng::Ref<eng::Collider> zone_;
    bool walking_ = false;
};

}  // namespace app
