#pragma once
// The text form of a world position that keys embed: "(x, y, z)" with one decimal per coordinate,
// a point as decimal separator and a minus sign for negatives, e.g. "(12.0, 0.5, -3.3)".
// Objects whose positions give the same text share their keys, so the text must not depend on
// the machine's locale and must round the same way everywhere: each coordinate is rounded to the
// nearest tenth of its exact value, halves away from zero; a value that rounds to zero is "0.0".
#include <string>

#include "engine/Math.h"

namespace eng {
class Object;
}

namespace fp {

std::string positionText(eng::Vec3 worldPosition);
// The object's world position as above.
std::string positionText(const eng::Object& o);
// One coordinate as above ("12.0", "-3.3").
std::string coordinateText(float v);

}  // namespace fp
