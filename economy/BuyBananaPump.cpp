/*
 * Adds the banana pump's own unlock step: customers may wish for its floats.
 */
#include "economy/BuyBananaPump.h"

#include "customers/ConsumerManager.h"

namespace fp {

void BuyBananaPump::SetRingSwitch(ConsumerManager& customers) const { customers.isBananaRing = true; }

}  // namespace fp
