#pragma once
// BoxCollider: a box of `size` (local units, scaled by the object's lossy scale) around `center`,
// turned with the object. A "mesh collider" of a box or plane primitive is one of these.
#include "engine/Collider.h"

namespace eng {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
public:
    Vec3 size{1, 1, 1};  // full edge lengths, local units

    void fields(FieldVisitor& v) override;  // "isTrigger", "center", "size"
    WorldShape shapeAt(const Pose& pose) const override;
    bool shapeParams(Vec4& out) const override {
        out = Vec4(size.x, size.y, size.z, 0);
        return true;
    }
};

}  // namespace eng
