/*
 * Extends the base collider's fields with edge lengths and builds the world box.
 */
#include "engine/BoxCollider.h"

#include "engine/Fields.h"

namespace eng {

void BoxCollider::fields(FieldVisitor& v) {
    Collider::fields(v);
    v.field("size", size);
}

WorldShape BoxCollider::shapeAt(const Pose& pose) const { return geom::box(pose, center, size); }

}  // namespace eng
