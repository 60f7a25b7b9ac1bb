#pragma once
// The guides' component types, made loadable from scene files under their class names.
namespace eng {
class ComponentRegistry;
}

namespace fp {

void registerTutorialComponents(eng::ComponentRegistry& registry);

}  // namespace fp
