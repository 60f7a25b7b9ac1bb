/*
 * Turns the object toward the main camera once, at start, and leaves it alone when no camera
 * exists.
 */
#include "player/LookCamOnlyStart.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "player/YawToward.h"

namespace fp {

void LookCamOnlyStart::start() {
    if (const eng::Camera* cam = eng::Camera::findMain(world()))
        yawToward(object(), cam->object().position(), time().deltaTime * kTurnRate);
}

}  // namespace fp
