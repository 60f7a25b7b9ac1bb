#pragma once
// ObjectRigController: the bone rig of a deflated float. It starts crumpled (bones pulled toward
// the float's centre and squashed) and the pump inflates it while it pumps:
// ChangeRigScale(1, pumping time, false).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class MeshRenderer;
}

namespace fp {

class ObjectRigController : public eng::ComponentOf<ObjectRigController> {
public:
    std::vector<eng::Ref<eng::Object>> bones;  // bone transforms (template)
    std::vector<eng::Vec3> boneLocations;      // each bone's local position at wake-up
    eng::Color originalColor;                  // the inflated colour (template)
    eng::Ref<eng::MeshRenderer> mat;           // the float's mesh among its children, found at wake-up
    bool isDouble = false;                     // a double float, which ends smaller (template)

    static constexpr float kInflatedScale = 0.57f;        // whole-float scale once inflated
    static constexpr float kInflatedScaleDouble = 0.2f;   // the same for a double float
    static constexpr float kColorSeconds = 0.5f;          // colour and shine fade-in
    static constexpr float kShine = 128.0f;               // "_SpecColor" grey level reached, of 255

    void fields(eng::FieldVisitor& v) override;  // "bones", "originalColor", "isDouble"
    // Finds the mesh, records the bones, pulls each 0.1 to 0.35 world units toward the float's
    // position, then ChangeRigScale(0.5, 0, true).
    void wake() override;

    // Randomised: each bone's vertical scale goes to a random value in [to − 0.4, to] over a random
    // time in [0, delay] seconds. Otherwise the float scales to its inflated size over `delay`, each
    // bone's vertical scale goes to `to` and the bone back to its recorded place, each over a
    // random time in [0, delay]; the colour fades to originalColor and the shine up, over 0.5 s.
    void ChangeRigScale(float to, float delay, bool isRandomise);
};

}  // namespace fp
