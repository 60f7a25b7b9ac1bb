/*
 * Passes the events of a dolphin's swim loop on to its pool, which decides who boards and who
 * leaves. Without a controller the dolphin just swims and leaps.
 */
#include "attractions/dolphinpool/DolphinController.h"

#include "attractions/dolphinpool/DolphinPoolController.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace fp {

void DolphinController::fields(eng::FieldVisitor& v) {
    v.field("bodyAnim", bodyAnim);
    v.field("value", value);
    v.field("swimPos", swimPos);
    v.field("controller", controller);
}

void DolphinController::start() {
    anim = get<eng::Animator>();
    // A value of 0.25 starts a quarter of the way in, so dolphins with different values swim
    // apart.
    if (eng::Animator* a = anim.get()) a->play(kSwimState, 0, value);
}

// Returns false for names it doesn't handle, so the caller can tell.
bool DolphinController::receiveMessage(const std::string& method, const std::string&) {
    if (method == "AddConsumer") {
        AddConsumer();
    } else if (method == "RemoveConsumer") {
        RemoveConsumer();
    } else if (method == "JumpAnim") {
        JumpAnim();
    } else {
        return false;
    }
    return true;
}

void DolphinController::AddConsumer() {
    if (DolphinPoolController* pool = controller.get()) pool->AddCostumerToDolphin(*this);
}

void DolphinController::RemoveConsumer() {
    // The exit point is passed with an empty seat too.
    if (!customer) return;
    if (DolphinPoolController* pool = controller.get()) pool->RemoveConsumerFromDolphin(*this);
}

void DolphinController::JumpAnim() {
    if (eng::Animator* a = bodyAnim.get()) a->setTrigger("Jumping");
}

}  // namespace fp
