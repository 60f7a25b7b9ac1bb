#pragma once
// SphereCollider: a sphere of `radius` around `center`; the radius scales with the largest axis of the
// object's lossy scale. A "mesh collider" of a sphere primitive is one of these.
#include "engine/Collider.h"

namespace eng {

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    float radius = 0.5f;  // local units

    void fields(FieldVisitor& v) override;  // "isTrigger", "center", "radius"
    WorldShape shapeAt(const Pose& pose) const override;
    bool shapeParams(Vec4& out) const override {
        out = Vec4(radius, 0, 0, 0);
        return true;
    }
};

}  // namespace eng
