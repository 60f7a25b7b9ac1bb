/*
 * Turns named animation events into switching one of two effect objects on or off: receiveMessage
 * picks the action and foot picks the object.
 */
#include "player/SkateScript.h"

#include "engine/Fields.h"
#include "engine/Object.h"

namespace fp {

void SkateScript::fields(eng::FieldVisitor& v) {
    v.field("leftParticle", leftParticle);
    v.field("rightParticle", rightParticle);
}

eng::Object* SkateScript::foot(const std::string& whichFoot) const {
    return whichFoot == "left" ? leftParticle.get() : rightParticle.get();
}

void SkateScript::AnimParticleOpen(const std::string& whichFoot) {
    // An unset effect reference gives null here, so the event is then ignored yet still reported
    // as handled.
    if (eng::Object* fx = foot(whichFoot)) fx->setActive(true);
}

void SkateScript::AnimParticleClose(const std::string& whichFoot) {
    if (eng::Object* fx = foot(whichFoot)) fx->setActive(false);
}

bool SkateScript::receiveMessage(const std::string& method, const std::string& arg) {
    if (method == "AnimParticleOpen") {
        AnimParticleOpen(arg);
        return true;
    }
    if (method == "AnimParticleClose") {
        AnimParticleClose(arg);
        return true;
    }
    return false;
}

}  // namespace fp
