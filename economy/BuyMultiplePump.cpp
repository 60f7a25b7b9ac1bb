/*
 * Supplies the ring flag that the shared pump unlock sets on customers.
 */
#include "economy/BuyMultiplePump.h"

#include "customers/ConsumerManager.h"

namespace fp {

void BuyMultiplePump::SetRingSwitch(ConsumerManager& customers) const { customers.isMultiRing = true; }

}  // namespace fp
