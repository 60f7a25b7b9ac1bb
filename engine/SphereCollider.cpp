/*
 * Adds radius to the base collider's fields and builds the sphere for a given pose.
 */
#include "engine/SphereCollider.h"

#include "engine/Fields.h"

namespace eng {

void SphereCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v.field("radius", radius);
}

WorldShape SphereCollider::shapeAt(const Pose& pose) const { return geom::sphere(pose, center, radius); }

}  // namespace eng
