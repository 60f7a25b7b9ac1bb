/*
 * Turns on watermelon-ring wishes as this pump's part of the unlock.
 */
#include "economy/BuyWatermelonPump.h"

#include "customers/ConsumerManager.h"

namespace fp {

void BuyWatermelonPump::SetRingSwitch(ConsumerManager& customers) const { customers.isWaterMelongRing = true; }

}  // namespace fp
