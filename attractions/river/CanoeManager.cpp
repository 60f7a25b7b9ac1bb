/*
 * Links a canoe's looping animation to the river manager: clip events arrive by name in
 * receiveMessage and are passed on with this canoe as the argument. The manager fills and empties
 * `customers`; this class only counts them.
 */
#include "attractions/river/CanoeManager.h"

#include "attractions/river/CanoeCustomer.h"
#include "attractions/river/RiverSlideManager.h"
#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace fp {

void CanoeManager::fields(eng::FieldVisitor& v) {
    v.field("anim", anim);
    v.field("value", value);
    v.field("sitPosition1", sitPosition1);
    v.field("sitPosition2", sitPosition2);
    v.field("riverManager", riverManager);
}

void CanoeManager::start() {
    if (!anim) anim = get<eng::Animator>();
    if (eng::Animator* a = anim.get()) a->play(kLoopState, 0, value);
}

void CanoeManager::AddCustomer() {
    if (RiverSlideManager* r = riverManager.get()) r->AddCustomerToCanoe(*this);
}

void CanoeManager::RemoveCustomer() {
    if (RiverSlideManager* r = riverManager.get()) r->RemoveCustomerToCanoe(*this);
}

// Returns false for a name it doesn't handle; the argument is ignored.
bool CanoeManager::receiveMessage(const std::string& method, const std::string&) {
    if (method == "AddCustomer") {
        AddCustomer();
        return true;
    }
    if (method == "RemoveCustomer") {
        RemoveCustomer();
        return true;
    }
    return false;
}

int CanoeManager::Riders() const {
    int n = 0;
    // Emptied references are not counted, so a rider that is gone doesn't take up a seat.
    for (const auto& c : customers) n += c ? 1 : 0;
    return n;
}

}  // namespace fp
