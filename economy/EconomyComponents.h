#pragma once
// The economy's component types, made loadable from scene files under their class names.
namespace eng {
class ComponentRegistry;
class SceneManager;
}

namespace fp {

// Money, MoneyMover, Purchase, PurchaseScaler, CheckBuying, BuySlide.
void registerEconomyComponents(eng::ComponentRegistry& registry);

// Content rules of the economy checked on every scene before it wakes (after any check installed
// before): no two pay-in zones share a position text. A fault fails the load like a bad file.
void installEconomySceneChecks(eng::SceneManager& scenes);

}  // namespace fp
