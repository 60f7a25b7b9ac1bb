// The shipped amusement scenes 14 to 25, each loaded as the game loads it (the amusement cohort, the
// stored level k − 12): the park zone stands in line with the gate and the point inside, so the walk
// through the gate changes only z; everything of the park, the level zone included, lies beyond the
// gate; the ticket pieces stand on the same spots in every scene (their counts are keyed by
// position and a wrapped level may load any of scenes 18 to 25 over another one's keys).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/amusement/TicketProducer.h"
#include "economy/Purchase.h"
#include "engine/Collider.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "frame/GameManager.h"
#include "progression/BuyLevel.h"
#include "progression/BuyParkScript.h"
#include "tests/scenario/ParkSession.h"

namespace {

using scenario::ParkSession;
using scenario::RunFolder;

constexpr int kParkShare = 40;  // percent of the level price the park zone asks, in tens

// Positions of the park's keyed pieces, in scene order.
std::vector<eng::Vec3> keyedSpots(ParkSession& s) {
    std::vector<eng::Vec3> out;
    for (auto* z : s.world().findObjectsOfType<fp::TicketControlPoint>(true)) out.push_back(z->object().position());
    for (auto* z : s.world().findObjectsOfType<fp::AmusementParkMoneyZone>(true)) out.push_back(z->object().position());
    if (auto* z = s.world().findObjectOfType<fp::BuyParkScript>(true)) out.push_back(z->object().position());
    return out;
}

TEST(ParkScenes, EachHasItsParkBeyondAGateInLineWithItsZoneAndTheKeyedPiecesOnSharedSpots) {
    std::vector<eng::Vec3> spots;
    for (int k = 14; k <= 25; ++k) {
        SCOPED_TRACE("Level" + std::to_string(k));
        RunFolder folder;
        ParkSession s(folder, "", "run", {"--cohort", "AmusementPark - iOS"});
        ASSERT_TRUE(s.ok());
        s.prefs().setInt("PlayerLevel", k - 12);
        ASSERT_TRUE(s.runUntil([&] { return s.sceneName() == "Level" + std::to_string(k); }, 10));
        s.frame();
        ASSERT_FALSE(s.failed());

        auto* park = s.world().findObjectOfType<fp::BuyParkScript>(true);
        ASSERT_NE(park, nullptr);
        ASSERT_TRUE(park->gateBlocker && park->secondPos && park->leftGate && park->rightGate && park->confetiFx);
        EXPECT_FALSE(park->gateBlocker->isTrigger) << "the gate is closed";
        const eng::Vec3 zone = park->object().position();
        const eng::Vec3 inside = park->secondPos->position();
        const float gate = park->gateBlocker->object().position().z;
        EXPECT_FLOAT_EQ(zone.x, inside.x);
        EXPECT_LT(zone.z, gate);
        EXPECT_GT(inside.z, gate);

        auto* level = s.world().findObjectOfType<fp::BuyLevel>(true);
        ASSERT_NE(level, nullptr);
        EXPECT_GT(level->object().position().z, gate) << "the level zone is played inside the park";
        const int levelPrice = level->get<fp::Purchase>()->price;
        EXPECT_EQ(park->get<fp::Purchase>()->price, levelPrice * kParkShare / 100 / 10 * 10);
        ASSERT_NE(fp::GameManager::gm, nullptr);
        EXPECT_FALSE(fp::GameManager::gm->isNextLevelBonus);

        for (const char* tag : {"SecondSpawnPos", "SecondExitPos"}) {
            eng::Object* o = s.world().findWithTag(tag);
            ASSERT_NE(o, nullptr) << tag;
            EXPECT_GT(o->position().z, gate) << tag;
        }
        EXPECT_EQ(s.world().findObjectsOfType<fp::TicketProducer>(true).size(), 1u);
        EXPECT_EQ(s.world().findObjectsOfType<fp::TicketControlPoint>(true).size(), 4u);
        EXPECT_EQ(s.world().findObjectsOfType<fp::AmusementParkMoneyZone>(true).size(), 4u);
        for (const eng::Vec3& at : keyedSpots(s)) {
            if (at != zone) {
                EXPECT_GT(at.z, gate);
            }
        }

        if (spots.empty()) {
            spots = keyedSpots(s);
        } else {
            EXPECT_EQ(keyedSpots(s), spots) << "keyed pieces moved";
        }
        s.quit();
    }
}

}  // namespace
