#pragma once
// The game frame's component types, made loadable from scene files under their class names.
namespace eng {
class ComponentRegistry;
}

namespace fp {

// AutoSave, GameManager, Intro, LevelLoader, CustomEventManager, SoundManager, LevelSignboard,
// InternetConnectionManager, TimesliceMono, ObjectPool, ObjectType, ObjectRigController.
void registerFrameComponents(eng::ComponentRegistry& registry);

}  // namespace fp
