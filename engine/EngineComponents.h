#pragma once
// The engine's own component types (colliders, bodies, meshes, agents, ...), made loadable from
// scene files under their class names. The SceneManager registers them when the engine starts;
// game subsystems register theirs beside them.
namespace eng {

class ComponentRegistry;

// Registers every engine module's component types; calling it again changes nothing.
void registerEngineComponents(ComponentRegistry& registry);

}  // namespace eng
