#pragma once
// The customers' components of the slides, the rides and the register, made loadable from scene
// files under their class names, and the game manager's wiring that finds the level's slides.
namespace eng {
class ComponentRegistry;
}

namespace fp {

// Mission, Consumer, MoodController, GateController, SlideController, SlideManager, CashRegister,
// CashierColliderArea.
void registerCustomerComponentsB(eng::ComponentRegistry& registry);

}  // namespace fp
