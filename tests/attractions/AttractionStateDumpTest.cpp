/*
 * Puts a bought ice cream stand and an unbought pool into one rig, runs it briefly and checks how
 * the state dump's attractions list describes each of them.
 */
#include <gtest/gtest.h>

#include "app/headless/StateDump.h"
#include "engine/PreferenceStore.h"
#include "tests/attractions/AttractionRig.h"

namespace {

using paytest::PayInRig;

nlohmann::json entryOfKind(const nlohmann::json& attractions, const std::string& kind) {
    // Returns a copy of the first match, or JSON null if there is none. The callers assert
    // is_object() first because reading a key from a const null value throws.
    for (const auto& a : attractions)
        if (a["kind"] == kind) return a;
    return nullptr;
}

TEST(AttractionStateDump, ListsTheStandWithItsVisitorsAndPileAndThePool) {
    PayInRig rig{{}};
    attrtest::IceCreamParts stand;
    rig.extend = [&](PayInRig& r) {
        stand = attrtest::addIceCream(r, attrtest::StandValues{});
        attrtest::addPool(r);
    };
    // Stored before build so the stand starts up already sold with 4 on its pile.
    rig.prefs().setInt("IceCreamStandSold", 1);
    rig.prefs().setInt("IceCreamMoney", 4);
    rig.build(0);
    rig.run(0.1f);

    const nlohmann::json attractions = app::StateDump::snapshot(*rig.engine)["attractions"];
    const nlohmann::json ice = entryOfKind(attractions, "icecream");
    ASSERT_TRUE(ice.is_object()) << attractions.dump();
    EXPECT_EQ(ice["name"], "IceCreamStand");
    EXPECT_EQ(ice["active"], true);
    EXPECT_EQ(ice["waiting"], 1) << "one visitor on the way";
    EXPECT_EQ(ice["pile"], 4);
    const nlohmann::json pool = entryOfKind(attractions, "pool");
    ASSERT_TRUE(pool.is_object()) << attractions.dump();
    EXPECT_EQ(pool["name"], "PlayerPool");
    EXPECT_EQ(pool["active"], false) << "not bought";
    EXPECT_EQ(pool["waiting"], 0);
    EXPECT_EQ(pool["pile"], 0);
}

}  // namespace
