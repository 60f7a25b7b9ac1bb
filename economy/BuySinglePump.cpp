/*
 * Turns on single-ring wishes as this pump's part of the unlock.
 */
#include "economy/BuySinglePump.h"

#include "customers/ConsumerManager.h"

namespace fp {

void BuySinglePump::SetRingSwitch(ConsumerManager& customers) const { customers.isSingleRing = true; }

}  // namespace fp
