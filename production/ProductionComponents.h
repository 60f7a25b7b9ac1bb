#pragma once
// The production subsystem's component types, made loadable from scene files under their class
// names, and its part of the game manager's wiring (the level's pumps, found at wake-up).
namespace eng {
class ComponentRegistry;
}

namespace fp {

// BoxzoneManager, Trash, RawManager, ConveyerMaterialOffset, MaterialOffsetter, Producer,
// PumpObject, ProductSkinManager, PumpManager.
void registerProductionComponents(eng::ComponentRegistry& registry);

}  // namespace fp
