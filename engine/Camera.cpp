/*
 * Picks the camera to draw with and works out how far its view reaches sideways.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/Fields.h"
#include "engine/World.h"

namespace eng {

Camera* Camera::findMain(const World& world) {
    for (Camera* c : world.findObjectsOfType<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

float Camera::tanHalfWidth() const {
    // The clamps keep the tangent finite and the result positive: 60° at 9 ÷ 16 gives 0.577 ×
    // 0.5625, about 0.325.
    const float fov = std::clamp(fieldOfView, 1.f, 170.f);
    return std::tan(glm::radians(fov) * 0.5f) * std::max(aspect, 0.01f);
}

void Camera::fields(FieldVisitor& v) {
    v.field("fieldOfView", fieldOfView);
    v.field("clearColor", clearColor);
    v.field("nearPlane", nearPlane);
    v.field("farPlane", farPlane);
}

}  // namespace eng
