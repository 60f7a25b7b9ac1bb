/*
 * Helpers for ride customers: one gives a new customer its visible body, the other switches its
 * walk animation.
 */
#include "attractions/RideCustomer.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace fp {

eng::Object* ChooseBody(eng::World& world, eng::Object& owner, const std::vector<eng::Ref<eng::Object>>& bodys) {
    if (bodys.empty()) return nullptr;
    // The upper bound is exclusive: three bodys give 0, 1 or 2. A single body still costs a draw.
    const int pick = world.engine().random().range(0, static_cast<int>(bodys.size()));
    eng::Object* templ = bodys[static_cast<std::size_t>(pick)].get();
    if (!templ) return nullptr;
    eng::Object& b = world.instantiate(*templ, &owner);
    b.setActive(true);
    b.setLocalPosition(eng::Vec3(0));
    b.setLocalRotation(eng::Quat(1, 0, 0, 0));
    return &b;
}

void ShowRunning(const eng::NavAgent* agent, eng::Animator* anim, float distanceToDestination, float near) {
    if (!agent || !agent->enabled() || !anim) return;
    // With a stopping distance of 0.5 and near 0.1, the figure runs only beyond 0.6.
    anim->setBool("isRunning", distanceToDestination > agent->stoppingDistance + near);
}

}  // namespace fp
