#pragma once
// CapsuleCollider: a capsule of `radius` and total `height` (end to end, hemispheres included) along the
// local axis `direction` (0 x, 1 y, 2 z), around `center`. The height scales with that axis of the
// object's lossy scale, the radius with the larger of the other two; a height below two radii reads as
// a sphere. A "mesh collider" of a capsule (or cylinder) primitive is one of these.
#include "engine/Collider.h"

namespace eng {

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;  // local units
    float height = 2.0f;  // local units, end to end
    int direction = 1;    // 0 x, 1 y, 2 z; anything else reads as y

    void fields(FieldVisitor& v) override;  // "isTrigger", "center", "radius", "height", "direction"
    WorldShape shapeAt(const Pose& pose) const override;
    bool shapeParams(Vec4& out) const override {
        out = Vec4(radius, height, float(direction), 0);
        return true;
    }
};

}  // namespace eng
