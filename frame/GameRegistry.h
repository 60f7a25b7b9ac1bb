#pragma once
// Every game component type, made loadable from scene files. Each subsystem adds its own
// register...Components call to registerGameComponents.
namespace eng {
class ComponentRegistry;
}

namespace fp {

void registerGameComponents(eng::ComponentRegistry& registry);

}  // namespace fp
