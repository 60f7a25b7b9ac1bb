#pragma once
// The game frame's component types, made loadable from scene files under their class names.
namespace eng {
class ComponentRegistry;
class SceneManager;
}

namespace fp {

// AutoSave, GameManager, Intro, LevelLoader, CustomEventManager, SoundManager, LevelSignboard,
// InternetConnectionManager, TimesliceMono, ObjectPool, ObjectType, ObjectRigController.
void registerFrameComponents(eng::ComponentRegistry& registry);

// Checks on every scene load, before anything wakes: the object pools ask for sane amounts and the
// navigation can cover the scene's ground. A failure names the scene file and stops the load.
void installFrameSceneChecks(eng::SceneManager& scenes);

}  // namespace fp
