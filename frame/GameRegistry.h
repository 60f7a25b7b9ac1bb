#pragma once
// Every game component type, made loadable from scene files. Each subsystem adds its own
// register...Components call to registerGameComponents.
namespace eng {
class ComponentRegistry;
class SceneManager;
}

namespace fp {

void registerGameComponents(eng::ComponentRegistry& registry);

// The game's content rules that the scene files' format cannot say, checked on every scene load
// before anything wakes; a fault fails the load with a message naming the file.
void installGameSceneChecks(eng::SceneManager& scenes);

}  // namespace fp
