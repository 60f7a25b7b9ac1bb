#pragma once
// Camera: the view the window draws, from the object's position looking along its forward (+Z),
// with +Y up. The first active, enabled camera in scene order is the main one (no global pointer:
// it is looked up, so a scene load never leaves a stale one behind).
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class World;

class Camera : public ComponentOf<Camera> {
public:
    float fieldOfView = 60;                     // vertical, degrees
    Color clearColor{0.53f, 0.78f, 0.92f, 1};   // the sky behind everything
    float nearPlane = 0.3f;                     // world units
    float farPlane = 1000;                      // world units

    // The main camera: the first enabled camera on an active object, or nullptr.
    static Camera* findMain(const World& world);

    // "fieldOfView", "clearColor", "nearPlane", "farPlane"
    void fields(FieldVisitor& v) override;
};

}  // namespace eng
