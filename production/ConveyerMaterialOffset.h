#pragma once
// ConveyerMaterialOffset: scrolls the main texture of its renderer sideways by one texture width
// per second of game time (a running conveyor belt); the vertical offset stays.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class MeshRenderer;
}

namespace fp {

class ConveyerMaterialOffset : public eng::ComponentOf<ConveyerMaterialOffset> {
public:
    static constexpr float kSpeed = 1.0f;  // texture widths per second

    eng::Ref<eng::MeshRenderer> material;  // the renderer on the same object, found at wake-up

    void wake() override;
    void update() override;  // textureOffset.x += frame time
};

}  // namespace fp
