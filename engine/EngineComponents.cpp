/*
 * Calls the physics, visual and navigation modules' own registration functions, then adds the
 * joystick component directly, the one type here without a module function.
 */
#include "engine/EngineComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/JoystickMovement.h"
#include "engine/NavSystem.h"
#include "engine/Physics.h"
#include "engine/VisualComponents.h"

namespace eng {

void registerEngineComponents(ComponentRegistry& registry) {
    registerPhysicsComponents(registry);
    registerVisualComponents(registry);
    registerNavComponents(registry);
    registry.add<JoystickMovement>("JoystickMovement");
}

}  // namespace eng
