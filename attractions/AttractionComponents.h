#pragma once
// The attractions' component types (the VIP float producer's customers aside), made loadable from
// scene files under their class names.
namespace eng {
class ComponentRegistry;
}

namespace fp {

void registerAttractionComponents(eng::ComponentRegistry& registry);

}  // namespace fp
