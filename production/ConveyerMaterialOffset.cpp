#include "production/ConveyerMaterialOffset.h"

#include <cmath>

#include "engine/Component.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace fp {

void ConveyerMaterialOffset::wake() { material = get<eng::MeshRenderer>(); }

void ConveyerMaterialOffset::update() {
    eng::MeshRenderer* m = material.get();
    if (!m) return;
    // The texture repeats every unit, so keeping the offset below 1 looks the same and keeps its
    // precision over hours of play.
    m->textureOffset.x = std::fmod(m->textureOffset.x + kSpeed * time().deltaTime, 1.0f);
}

}  // namespace fp
