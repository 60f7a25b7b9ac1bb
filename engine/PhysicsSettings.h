#pragma once
// PhysicsSettings: a scene's layer collision rules. When it wakes it turns off collision (contacts and
// triggers) between each listed pair of layers; a scene load starts from all-collide (Physics::clear),
// so the rules last for the scene that carries them. Layers outside 0..31 are reported and skipped.
#include <vector>

#include "engine/Component.h"

namespace eng {

class PhysicsSettings : public ComponentOf<PhysicsSettings> {
public:
    // Two layers (0..31, either order) that neither collide nor trigger each other.
    struct LayerPair {
        int a = 0;
        int b = 0;
        void fields(FieldVisitor& v);  // "a", "b"
    };
    std::vector<LayerPair> ignoreLayers;

    void fields(FieldVisitor& v) override;  // "ignoreLayers"
    void wake() override;                   // applies `ignoreLayers` to the engine's physics
};

}  // namespace eng
