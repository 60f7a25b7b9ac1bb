/*
 * Ties each player component type to the string by which a scene refers to it, so that a component
 * can be created from its name alone.
 */
#include "player/PlayerComponents.h"

#include "engine/ComponentRegistry.h"
#include "player/ArrowAnim.h"
#include "player/Cam.h"
#include "player/LeftHandContainer.h"
#include "player/LookCam.h"
#include "player/LookCamOnlyStart.h"
#include "player/MoveHint.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"
#include "player/PlayerSkinManager.h"
#include "player/RightHandContainer.h"
#include "player/SkateScript.h"
#include "player/SkateSkinManager.h"
#include "player/SkinManager.h"
#include "player/TargetIndicator.h"

namespace fp {

// Has to run before a scene that uses these names is loaded. A new component needs its include
// above and a row here; changing a string breaks scenes that use the old name.
void registerPlayerComponents(eng::ComponentRegistry& r) {
    r.add<PlayerInventory>("PlayerInventory");
    r.add<PlayerManager>("PlayerManager");
    r.add<Cam>("Cam");
    r.add<LookCam>("LookCam");
    r.add<LookCamOnlyStart>("LookCamOnlyStart");
    r.add<TargetIndicator>("TargetIndicator");
    r.add<ArrowAnim>("ArrowAnim");
    r.add<MoveHint>("MoveHint");
    r.add<PlayerSkinManager>("PlayerSkinManager");
    r.add<SkateSkinManager>("SkateSkinManager");
    r.add<SkinManager>("SkinManager");
    r.add<SkateScript>("SkateScript");
    r.add<LeftHandContainer>("LeftHandContainer");
    r.add<RightHandContainer>("RightHandContainer");
}

}  // namespace fp
