#include "production/MaterialOffsetter.h"

#include <cmath>

#include "engine/Fields.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace fp {

void MaterialOffsetter::fields(eng::FieldVisitor& v) {
    v.field("xMoveSpeed", xMoveSpeed);
    v.field("yMoveSpeed", yMoveSpeed);
}

void MaterialOffsetter::wake() { material = get<eng::MeshRenderer>(); }

void MaterialOffsetter::update() {
    const float dt = time().deltaTime;
    // Whole texture units change nothing on a repeating texture; dropping them keeps the precision.
    currentOffset.x = std::fmod(currentOffset.x + xMoveSpeed * dt, 1.0f);
    currentOffset.y = std::fmod(currentOffset.y + yMoveSpeed * dt, 1.0f);
    if (eng::MeshRenderer* m = material.get()) m->textureOffset = currentOffset;
}

}  // namespace fp
