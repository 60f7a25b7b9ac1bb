/*
 * Picks a zone's action by testing its components in order with dynamic_cast.
 */
#include "economy/IAction.h"

#include "engine/Object.h"

namespace fp {

IAction* actionOf(eng::Object& zone) {
    for (const auto& c : zone.components())
        if (auto* a = dynamic_cast<IAction*>(c.get())) return a;
    return nullptr;
}

}  // namespace fp
