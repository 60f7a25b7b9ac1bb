#pragma once
// Cam: the level camera's follow. When the level starts it takes its offset from the object named
// "Player"; every late frame it drifts from where it is toward the player + that offset by the
// fraction min(1, speed × frame seconds) of the way.
//
// Framing, so that what the player must read is on screen whatever the screen's shape (the
// Camera's `aspect`, which the window keeps up to date):
//   reach   a view narrower than `viewHalfWidth` world units either side of the player (a phone
//           held upright), or one whose top edge meets the ground less than `viewAhead` world
//           units ahead of the player (a low landscape view), backs off along the offset until
//           both hold; the angle of view never changes, and a view that already sees that much
//           keeps the scene's placement.
//   area    with an `areaMin`..`areaMax` rectangle on the ground (x, z; the park), the point the
//           camera follows is the player moved toward the area's middle just enough that the
//           view's ground footprint stays over the area, but never further from the player than
//           kSlackAcross of the half width sideways, or kSlackAlong of the reach to the view's
//           near or far edge (so the player stays near the middle of the screen, and a tall
//           portrait view may look a little beyond the area's far side). A view larger than the
//           area is centred on it, within the same slack. Both are fractions of the view, so the
//           player sits at the same place on the screen whatever its shape.
// At start the camera jumps to its framed spot, so the first frame already shows it.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Camera;
}

namespace fp {

class Cam : public eng::ComponentOf<Cam> {
public:
    float speed = 2;                  // per second of game time (scene)
    float viewHalfWidth = 0;          // world units seen either side of the player at least; 0: any
    float viewAhead = 0;              // world units of ground seen ahead of the player at least; 0: any
    eng::Vec2 areaMin{0};             // ground rectangle (x, z) the view stays over;
    eng::Vec2 areaMax{0};             //   an empty one (max <= min) sets no limit
    eng::Ref<eng::Object> player;     // the object named "Player", found at start
    eng::Vec3 offset{0};              // camera minus player position at start, world units

    static constexpr float kSlackAcross = 0.5f;  // of the half width: how far off centre sideways
    static constexpr float kSlackAlong = 0.15f;  // of the reach to the near or far edge: up and down

    // "speed", "viewHalfWidth", "viewAhead", "areaMin", "areaMax"
    void fields(eng::FieldVisitor& v) override;
    void start() override;       // find the player, take the offset, jump to the framed spot
    void lateUpdate() override;  // the drift

    // The offset the camera keeps now: the scene's, backed off for a narrow view.
    eng::Vec3 framedOffset() const;
    // Where the camera heads for a player at `playerPos`: the followed point + framedOffset().
    eng::Vec3 targetFor(eng::Vec3 playerPos) const;

private:
    const eng::Camera* view() const;
};

}  // namespace fp
