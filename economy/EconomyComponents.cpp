/*
 * Connects the economy to the engine in two separate steps: one fills the component registry, so
 * that scene files can name these types, and the other adds a content check for loaded scenes. The
 * shared bases PumpUnlock and ServerHireZone have no entry of their own; the zones derived from
 * them do.
 */
#include "economy/EconomyComponents.h"

#include "economy/BoxesAreaUpgrade.h"
#include "economy/BuyAmusementPool.h"
#include "economy/BuyBananaPump.h"
#include "economy/BuyCarrierServer.h"
#include "economy/BuyCannonSlide.h"
#include "economy/BuyCashier.h"
#include "economy/BuyDropSlide.h"
#include "economy/BuyIceCream.h"
#include "economy/BuyMoneyBox.h"
#include "economy/BuyMultiplePump.h"
#include "economy/BuyPumperServer.h"
#include "economy/BuySinglePump.h"
#include "economy/BuySlide.h"
#include "economy/BuyWatermelonPump.h"
#include "economy/CheckBuying.h"
#include "economy/Money.h"
#include "economy/MoneyBoxBreaker.h"
#include "economy/MoneyBoxDeposit.h"
#include "economy/MoneyBoxUpgrade.h"
#include "economy/MoneyMover.h"
#include "economy/MoneySaver.h"
#include "economy/PlayerUpgrade.h"
#include "economy/ProducerUpgrade.h"
#include "economy/Purchase.h"
#include "economy/PurchaseScaler.h"
#include "economy/ServerUpgrade.h"
#include "economy/SlideUpgrade.h"
#include "engine/ComponentRegistry.h"
#include "frame/GameRegistry.h"
#include "engine/SceneManager.h"

namespace fp {

// A new economy component needs its header included above and a line here before a scene can name
// it.
void registerEconomyComponents(eng::ComponentRegistry& r) {
    // The string is what scene files refer to and does not follow the C++ class by itself:
    // renaming the class leaves scenes working, but changing the string breaks those that use it.
    r.add<Money>("Money");
    r.add<MoneyMover>("MoneyMover");
    r.add<Purchase>("Purchase");
    r.add<PurchaseScaler>("PurchaseScaler");
    r.add<CheckBuying>("CheckBuying");
    r.add<BuySlide>("BuySlide");
    r.add<BuyCarrierServer>("BuyCarrierServer");
    r.add<BuyPumperServer>("BuyPumperServer");
    r.add<BuyCashier>("BuyCashier");
    r.add<ServerUpgrade>("ServerUpgrade");
    // Pump and money box unlocks, upgrades, the money box.
    r.add<BuySinglePump>("BuySinglePump");
    r.add<BuyMultiplePump>("BuyMultiplePump");
    r.add<BuyWatermelonPump>("BuyWatermelonPump");
    r.add<BuyBananaPump>("BuyBananaPump");
    r.add<BuyMoneyBox>("BuyMoneyBox");
    r.add<PlayerUpgrade>("PlayerUpgrade");
    r.add<ProducerUpgrade>("ProducerUpgrade");
    r.add<BoxesAreaUpgrade>("BoxesAreaUpgrade");
    r.add<SlideUpgrade>("SlideUpgrade");
    r.add<MoneyBoxUpgrade>("MoneyBoxUpgrade");
    r.add<MoneyBoxDeposit>("MoneyBoxDeposit");
    r.add<MoneySaver>("MoneySaver");
    r.add<MoneyBoxBreaker>("MoneyBoxBreaker");
    r.add<BuyIceCream>("BuyIceCream");
    r.add<BuyAmusementPool>("BuyAmusementPool");
    r.add<BuyCannonSlide>("BuyCannonSlide");
    r.add<BuyDropSlide>("BuyDropSlide");
}

void installEconomySceneChecks(eng::SceneManager& scenes) {
    // The lambda captures nothing, so it can be kept and run on later scenes long after this call
    // has returned.
    addSceneCheck(scenes, [](const std::vector<eng::Object*>& roots, const std::string& file) {
        Purchase::CheckDistinctPlaces(roots, file);
    });
}

}  // namespace fp
