#pragma once
// The progression's component types, made loadable from scene files under their class names.
namespace eng {
class ComponentRegistry;
}

namespace fp {

// BuyLevel, WinScreen, GiftManager, GiftBox, GiftCanvasManager, GiftTimer (and the others listed in the source).
void registerProgressionComponents(eng::ComponentRegistry& registry);

}  // namespace fp
