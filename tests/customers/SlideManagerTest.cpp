/*
 * Checks the fixed prices of locked slide zones, and that building a scene leaves the game manager
 * holding its slide manager and slide.
 */
#include <gtest/gtest.h>

#include "CustomerRig.h"
#include "customers/CustomerComponentsB.h"
#include "engine/ComponentRegistry.h"

namespace {

using fp::SlideManager;
using fptest::CustomerRig;

TEST(SlideManager, LockedSlideZonesCostTheFixedLadderThenThirteenHundred) {
    const int expected[] = {25, 50, 100, 200, 300, 500, 700, 1100, 1300, 1300, 1300};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(SlideManager::GetPurchase(i), expected[i]) << "zone " << i;
    // The last step, 1300, is reached at zone 8 and still holds far past the table.
    EXPECT_EQ(SlideManager::GetPurchase(40), 1300);
}

TEST(SlideManager, TheGameManagerFindsTheActiveManagersAndTheirSlidesInOrder) {
    CustomerRig rig({}, [](CustomerRig& r) { fp::registerCustomerComponentsB(r.engine->registry()); });
    ASSERT_EQ(rig.gm->slides.size(), 1u);
    // Filled while the rig was built: neither the rig nor the test hands the manager to gm.
    EXPECT_EQ(rig.gm->slides[0].get(), rig.manager);
    ASSERT_EQ(rig.gm->slideControllers.size(), 1u);
    EXPECT_EQ(rig.gm->slideControllers[0].get(), rig.slide);
    EXPECT_TRUE(rig.engine->registry().has("SlideController"));
    EXPECT_TRUE(rig.engine->registry().has("CashierColliderArea"));
}

}  // namespace
