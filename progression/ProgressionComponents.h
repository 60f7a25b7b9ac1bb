#pragma once
// The progression's component types, made loadable from scene files under their class names.
namespace eng {
class ComponentRegistry;
}

namespace fp {

// BuyLevel, WinScreen.
void registerProgressionComponents(eng::ComponentRegistry& registry);

}  // namespace fp
