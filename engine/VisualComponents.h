#pragma once
// Registers the scene-side visual, UI, animation and sound components under their class names
// ("MeshRenderer", "UIButton", "Animator", ...), so that scene files can name them.
namespace eng {

class ComponentRegistry;

void registerVisualComponents(ComponentRegistry& registry);

}  // namespace eng
