#pragma once

// Pieces every ride's customer shares (cannon, pool car, canoe, whirlwind, dolphin pool): choosing
// the body at creation and the "isRunning" walk animation. Free functions; each customer keeps its
// own order of creation steps, so the random draw stays where it was.

#include <vector>

#include "engine/Ref.h"

namespace eng {
class Animator;
class NavAgent;
class Object;
class World;
}  // namespace eng

namespace fp {

// Copies one of `bodys` (one draw of the engine's random) under `owner`, active, at the owner's
// origin with no rotation. Nothing is drawn when there are no bodys; nothing is made when the
// drawn template is missing (the customer keeps no body then).
eng::Object* ChooseBody(eng::World& world, eng::Object& owner, const std::vector<eng::Ref<eng::Object>>& bodys);

// "isRunning" is on while the agent still has more than `near` units beyond its stopping distance
// to go; left alone while the agent is off (a ride moves the figure then).
void ShowRunning(const eng::NavAgent* agent, eng::Animator* anim, float distanceToDestination, float near);

}  // namespace fp
