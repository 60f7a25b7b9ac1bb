/*
 * Fills the registry it is given with one entry per component type of the slides, the rides and
 * the register. Scene files find a type by the string, not by the C++ name, so a renamed class
 * must keep its old string.
 */
#include "customers/CustomerComponentsB.h"

#include "customers/CashRegister.h"
#include "customers/CashierColliderArea.h"
#include "customers/Consumer.h"
#include "customers/GateController.h"
#include "customers/Mission.h"
#include "customers/MoodController.h"
#include "customers/SlideController.h"
#include "customers/SlideManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/World.h"

namespace fp {

void registerCustomerComponentsB(eng::ComponentRegistry& registry) {
    registry.add<Mission>("Mission");
    registry.add<Consumer>("Consumer");
    registry.add<MoodController>("MoodController");
    registry.add<GateController>("GateController");
    registry.add<SlideController>("SlideController");
    registry.add<SlideManager>("SlideManager");
    registry.add<CashRegister>("CashRegister");
    registry.add<CashierColliderArea>("CashierColliderArea");
}

}  // namespace fp
