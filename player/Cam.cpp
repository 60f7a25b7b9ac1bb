#include "player/Cam.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace fp {

void Cam::fields(eng::FieldVisitor& v) { v.field("speed", speed); }

void Cam::start() {
    player = world().findByName("Player");
    if (player) offset = object().position() - player->position();
}

void Cam::lateUpdate() {
    eng::Object* p = player.get();
    if (!p) return;
    const eng::Vec3 target = p->position() + offset;
    const float f = std::min(1.0f, speed * time().deltaTime);
    object().setPosition(glm::mix(object().position(), target, f));
}

}  // namespace fp
