/*
 * Turns the capsule's fields and a pose into a world shape; the base collider's fields are visited
 * before its own.
 */
#include "engine/CapsuleCollider.h"

#include "engine/Fields.h"

namespace eng {

void CapsuleCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v.field("radius", radius);
    v.field("height", height);
    v.field("direction", direction);
}

WorldShape CapsuleCollider::shapeAt(const Pose& pose) const {
    return geom::capsule(pose, center, radius, height, direction);
}

}  // namespace eng
