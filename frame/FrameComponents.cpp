/*
 * Ties the frame's component classes to their scene-file names and adds the frame's own check to
 * scene loading. The check goes through addSceneCheck, so it joins a chain and runs before the
 * loaded objects wake.
 */
#include "frame/FrameComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/NavSystem.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "frame/AutoSave.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/InternetConnectionManager.h"
#include "frame/Intro.h"
#include "frame/LevelLoader.h"
#include "frame/LevelSignboard.h"
#include "frame/ObjectPool.h"
#include "frame/ObjectRigController.h"
#include "frame/ObjectType.h"
#include "frame/GameRegistry.h"
#include "frame/SoundManager.h"
#include "frame/TimesliceMono.h"

namespace fp {

void registerFrameComponents(eng::ComponentRegistry& r) {
    // Scene files refer to a component by this string, so changing one means changing the scenes
    // that use it.
    r.add<AutoSave>("AutoSave");
    r.add<GameManager>("GameManager");
    r.add<Intro>("Intro");
    r.add<LevelLoader>("LevelLoader");
    r.add<CustomEventManager>("CustomEventManager");
    r.add<SoundManager>("SoundManager");
    r.add<LevelSignboard>("LevelSignboard");
    r.add<InternetConnectionManager>("InternetConnectionManager");
    r.add<TimesliceMono>("TimesliceMono");
    r.add<ObjectPool>("ObjectPool");
    r.add<ObjectType>("ObjectType");
    r.add<ObjectRigController>("ObjectRigController");
}

void installFrameSceneChecks(eng::SceneManager& scenes) {
    addSceneCheck(scenes, [](const std::vector<eng::Object*>& roots, const std::string& file) {
        ObjectPool::CheckAmounts(roots, file);
        std::string why;
        // The engine is reached through the first root object, so a scene without roots skips the
        // navigation check. The navigation's reason is put behind the file name in the error.
        if (!roots.empty() && !roots.front()->world().engine().nav().check(&why))
            throw eng::SceneError(file + ": " + why);
    });
}

}  // namespace fp
