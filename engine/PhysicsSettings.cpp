/*
 * Exposes a list of layer pairs to a FieldVisitor by name, then applies that list to the engine's
 * physics on wake.
 */
#include "engine/PhysicsSettings.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Physics.h"

namespace eng {

void PhysicsSettings::LayerPair::fields(FieldVisitor& v) {
    v.field("a", a);
    v.field("b", b);
}

void PhysicsSettings::fields(FieldVisitor& v) { v.field("ignoreLayers", ignoreLayers); }

// Only ever passes false, so removing a pair and waking again does not turn its collision back on.
void PhysicsSettings::wake() {
    // setLayerCollision reports (and skips) a layer outside 0..31.
    for (const LayerPair& p : ignoreLayers) engine().physics().setLayerCollision(p.a, p.b, false);
}

}  // namespace eng
