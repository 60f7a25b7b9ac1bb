#pragma once
// Camera: the view the window draws, from the object's position looking along its forward (+Z),
// with +Y up. The first active, enabled camera in scene order is the main one (no global pointer:
// it is looked up, so a scene load never leaves a stale one behind).
//
// `aspect` is the shape of the screen the view is drawn on, width ÷ height. It is not a scene
// value: the window writes it into every camera before each frame (so starts and late frames read
// the window's real shape); headless it stays a phone held upright, 9 ÷ 16. The game frames its
// view with it (a narrow portrait view sees less to the sides than a landscape one).
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class World;

class Camera : public ComponentOf<Camera> {
public:
    float fieldOfView = 60;                     // vertical, degrees
    Color clearColor{0.53f, 0.78f, 0.92f, 1};   // where nothing is drawn (a sky, or a sea far below)
    float nearPlane = 0.3f;                     // world units
    float farPlane = 1000;                      // world units
    float aspect = kPortraitAspect;             // width ÷ height of the screen (see above)

    static constexpr float kPortraitAspect = 9.0f / 16.0f;

    // tan of half the horizontal angle of view at `aspect` (the vertical one is fieldOfView).
    float tanHalfWidth() const;

    // The main camera: the first enabled camera on an active object, or nullptr.
    static Camera* findMain(const World& world);

    // "fieldOfView", "clearColor", "nearPlane", "farPlane"
    void fields(FieldVisitor& v) override;
};

}  // namespace eng
