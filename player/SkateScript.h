#pragma once
// SkateScript: the sparks under the feet of a skating player model. It sits on the model (the
// animator's object), so the skating clip's events reach it: "AnimParticleOpen" and
// "AnimParticleClose" with the argument "left" act on the left foot's effect, with any other text on
// the right foot's. The effects hang under the model's skates, so they show only while the skates do.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class SkateScript : public eng::ComponentOf<SkateScript> {
public:
    eng::Ref<eng::Object> leftParticle, rightParticle;  // the effects under each foot (scene)

    // "leftParticle", "rightParticle"
    void fields(eng::FieldVisitor& v) override;

    // Shows the effect of `whichFoot` ("left", else the right one).
    void AnimParticleOpen(const std::string& whichFoot);
    // Hides it.
    void AnimParticleClose(const std::string& whichFoot);

    // The animation events above, by name.
    bool receiveMessage(const std::string& method, const std::string& arg) override;

private:
    eng::Object* foot(const std::string& whichFoot) const;
};

}  // namespace fp
