#pragma once
// The attractions' component types (the VIP float producer's customers aside), made loadable from
// scene files under their class names.
namespace eng {
class ComponentRegistry;
class SceneManager;
}  // namespace eng

namespace fp {

void registerAttractionComponents(eng::ComponentRegistry& registry);

// Content rules of the attractions checked on every scene before it wakes (after any check
// installed before): every player pool's ride has at least four points and ends outside the pool's
// own zones, where the player, standing still, would start the ride again for ever; every ice
// cream stand's maxMoney is above 0. A fault fails the load like a bad file.
void installAttractionSceneChecks(eng::SceneManager& scenes);

}  // namespace fp
