#pragma once
// The economy's component types, made loadable from scene files under their class names.
namespace eng {
class ComponentRegistry;
}

namespace fp {

// Money, MoneyMover.
void registerEconomyComponents(eng::ComponentRegistry& registry);

}  // namespace fp
