#pragma once
// MaterialOffsetter: scrolls the main texture ("_MainTex" offset) of its renderer at a set speed in
// both directions (water, belts).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class MeshRenderer;
}

namespace fp {

class MaterialOffsetter : public eng::ComponentOf<MaterialOffsetter> {
public:
    eng::Ref<eng::MeshRenderer> material;  // the renderer on the same object, found at wake-up
    float xMoveSpeed = 0;                  // texture units per second, horizontal (scene)
    float yMoveSpeed = 0;                  // texture units per second, vertical (scene)
    eng::Vec2 currentOffset{0};            // accumulated offset, texture units

    // "xMoveSpeed", "yMoveSpeed"
    void fields(eng::FieldVisitor& v) override;
    void wake() override;
    void update() override;  // currentOffset += speed × frame time; the renderer's offset follows
};

}  // namespace fp
