#pragma once
// The player's component types, made loadable from scene files under their class names.
namespace eng {
class ComponentRegistry;
}

namespace fp {

// PlayerInventory, PlayerManager, Cam, LookCam, LookCamOnlyStart, TargetIndicator, ArrowAnim.
void registerPlayerComponents(eng::ComponentRegistry& registry);

}  // namespace fp
