#pragma once
// The customer groups' component types (the tables, the spawner and the groups), made loadable
// from scene files under their class names, and their part of the game manager's wiring (the
// customer spawner on the manager's object, taken at wake-up).
namespace eng {
class ComponentRegistry;
}

namespace fp {

// ConsumerDatabase, ConsumerManager, ConsumerGroup.
void registerCustomerComponentsA(eng::ComponentRegistry& registry);

}  // namespace fp
