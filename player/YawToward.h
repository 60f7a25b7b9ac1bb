#pragma once
// Turning an object about the vertical axis only, toward a point: the shared step of LookCam,
// LookCamOnlyStart and TargetIndicator.
#include "engine/Math.h"

namespace eng {
class Object;
}

namespace fp {

// Turns `o` from its rotation toward the rotation that looks at `target` along the ground
// (the height difference ignored), by `fraction` of the way (clamped to 0..1). A target straight
// above or below leaves it as it is.
void yawToward(eng::Object& o, eng::Vec3 target, float fraction);

}  // namespace fp
