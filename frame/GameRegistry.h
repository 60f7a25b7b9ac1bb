#pragma once
// Every game component type, made loadable from scene files. Each subsystem adds its own
// register...Components call to registerGameComponents.
#include <functional>
#include <string>
#include <vector>

namespace eng {
class ComponentRegistry;
class Object;
class SceneManager;
}

namespace fp {

void registerGameComponents(eng::ComponentRegistry& registry);

// The game's content rules that the scene files' format cannot say, checked on every scene load
// before anything wakes; a fault fails the load with a message naming the file.
void installGameSceneChecks(eng::SceneManager& scenes);

// One such rule: `check(roots, file)` runs on every scene before it wakes, after the checks added
// before it; `file` names the scene file ("the scene being loaded" when it has no name). A check
// that finds a fault throws, which fails the load.
using SceneCheck = std::function<void(const std::vector<eng::Object*>& roots, const std::string& file)>;
void addSceneCheck(eng::SceneManager& scenes, SceneCheck check);

}  // namespace fp
