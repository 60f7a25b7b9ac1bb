#include "engine/Camera.h"

#include "engine/Fields.h"
#include "engine/World.h"

namespace eng {

Camera* Camera::findMain(const World& world) {
    for (Camera* c : world.findObjectsOfType<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

void Camera::fields(FieldVisitor& v) {
    v.field("fieldOfView", fieldOfView);
    v.field("clearColor", clearColor);
    v.field("nearPlane", nearPlane);
    v.field("farPlane", farPlane);
}

}  // namespace eng
