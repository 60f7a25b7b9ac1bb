/*
 * Checks how hired workers are restored from stored values when a level is built, and what a new
 * hire stores, logs and creates. Each test puts its seeds in Options, since the restore is already
 * over when the Rig constructor returns, then reads the worker lists, preferences and event log.
 * Hires are made by calling Result() on the buy component directly, so the player never walks into
 * a zone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/workers/WorkerRig.h"

namespace {

using fp::CarrierServer;
using fp::PumperServer;
using workertest::flatDistance;
using workertest::Options;
using workertest::Rig;

// Compares whole names, so "level1-CarrierHired10" would not pass for "level1-CarrierHired1".
bool hasEvent(const std::vector<std::string>& events, const std::string& name) {
    return std::find(events.begin(), events.end(), name) != events.end();
}

TEST(WorkerHire, AHireRecordOfThreeRestoresThreeWorkersAndTheNextHireWritesFour) {
    Options o;
    o.playerLevel = 5;
    o.strings["CarrierisSold"] = "1_3";
    o.strings["PumperisSold"] = "1_2";
    Rig rig(o);
    // The number after the underscore is the worker count: "1_3" gives three carriers and "1_2"
    // two pumpers.
    ASSERT_EQ(rig.gm->carrierServer.size(), 3u);
    ASSERT_EQ(rig.gm->pumperServer.size(), 2u);
    for (auto& c : rig.gm->carrierServer) {
        EXPECT_EQ(c->state, CarrierServer::State::WAIT);
        EXPECT_LT(flatDistance(c->object().position(), workertest::kSpawnAt), 1.0f);
    }
    for (auto& p : rig.gm->pumperServer) EXPECT_NE(p->state, PumperServer::State::NOTHING);
    // The zone is done and gives way to the upgrade zone; nothing was sent for the restore.
    EXPECT_TRUE(rig.carrierHire.purchase->isFinish);
    EXPECT_FALSE(rig.carrierHire.object->activeSelf());
    EXPECT_TRUE(rig.carrierUpgradeZone.object->activeSelf());
    EXPECT_TRUE(rig.events().empty());

    rig.buyCarrier->Result();
    rig.frames(1);
    EXPECT_EQ(rig.gm->carrierServer.size(), 4u);
    EXPECT_EQ(rig.gm->carrierServer.back()->state, CarrierServer::State::WAIT);
    EXPECT_EQ(rig.prefs().getString("CarrierisSold", ""), "1_4");
    EXPECT_EQ(rig.prefs().getInt("CarrierJustBought", 0), 1);
    EXPECT_TRUE(hasEvent(rig.events(), "level5-CarrierHired4"));
    // The hook was set before the level was built, so a restore that counted as a hire would show
    // up here as extra entries. The single 0 is the fourth carrier.
    EXPECT_EQ(rig.hires, std::vector<int>{0});
    EXPECT_TRUE(rig.carrierUpgradeZone.purchase->onCoolDown);

    // No frame is run after this hire: the stored count and the event must be in place as soon as
    // Result() returns.
    rig.buyPumper->Result();
    EXPECT_EQ(rig.prefs().getString("PumperisSold", ""), "1_3");
    EXPECT_TRUE(hasEvent(rig.events(), "level5-UnloaderHired3"));
}

TEST(WorkerHire, TheFirstHireOfALevelMakesOneWorkerAtTheSpawnPoint) {
    Rig rig;
    EXPECT_TRUE(rig.gm->carrierServer.empty());
    EXPECT_FALSE(rig.carrierUpgradeZone.object->activeSelf());
    CarrierServer& c = rig.hireCarrier();
    EXPECT_EQ(rig.gm->carrierServer.size(), 1u);
    EXPECT_LT(flatDistance(c.object().position(), workertest::kSpawnAt), 1.0f);
    EXPECT_EQ(rig.prefs().getString("CarrierisSold", ""), "1_1");
    EXPECT_TRUE(hasEvent(rig.events(), "level1-CarrierHired1"));
    EXPECT_EQ(rig.buyCarrier->eventName(), "HireCarrier");
    EXPECT_EQ(rig.buyPumper->eventName(), "HirePumper");
}

class DontDeleteServers : public ::testing::TestWithParam<const char*> {};

TEST_P(DontDeleteServers, RestoredWorkersAppearAtThePlayerAndNewOnesAtTheSpawnPoint) {
    Options o;
    o.cohort = GetParam();
    o.strings["CarrierisSold"] = "1_2";
    o.strings["PumperisSold"] = "1_1";
    Rig rig(o);
    ASSERT_EQ(rig.gm->carrierServer.size(), 2u);
    ASSERT_EQ(rig.gm->pumperServer.size(), 1u);
    for (auto& c : rig.gm->carrierServer) {
        // The player and the spawn point are about 22 units apart, so a limit of 1 cannot mistake
        // one for the other.
        EXPECT_LT(flatDistance(c->object().position(), workertest::kPlayerAt), 1.0f);
        EXPECT_EQ(c->state, CarrierServer::State::WAIT);
    }
    EXPECT_LT(flatDistance(rig.gm->pumperServer[0]->object().position(), workertest::kPlayerAt), 1.0f);
    CarrierServer& hired = rig.hireCarrier();
    EXPECT_LT(flatDistance(hired.object().position(), workertest::kSpawnAt), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cohorts, DontDeleteServers,
                         ::testing::Values("DontDeleteServers - Android", "DontDeleteServers - iOS"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // gtest allows only letters, digits and underscores in a parameter's
                             // test name, so the cohort strings, with their spaces and dashes,
                             // cannot be used as they are.
                             return std::string(info.param).find("iOS") != std::string::npos ? "iOS" : "Android";
                         });

TEST(WorkerHire, OtherCohortsRestoreWorkersAtTheSpawnPoint) {
    Options o;
    // Shares its beginning with the two cohorts above, so this fails if the cohort is matched by
    // that beginning alone.
    o.cohort = "DontDeleteServers - Web";
    o.strings["CarrierisSold"] = "1_1";
    Rig rig(o);
    ASSERT_EQ(rig.gm->carrierServer.size(), 1u);
    EXPECT_LT(flatDistance(rig.gm->carrierServer[0]->object().position(), workertest::kSpawnAt), 1.0f);
}

TEST(WorkerHire, ADamagedCountRestoresAtMostFourWorkers) {
    Options o;
    // Two kinds of damage: a count that is far too large is cut to four, and one that is not a
    // number gives no worker at all.
    o.strings["CarrierisSold"] = "1_999999";
    o.strings["PumperisSold"] = "1_x";
    Rig rig(o);
    EXPECT_EQ(rig.gm->carrierServer.size(), 4u);
    EXPECT_TRUE(rig.gm->pumperServer.empty());
    EXPECT_TRUE(rig.pumperHire.purchase->isFinish);  // the hire itself is kept
}

TEST(WorkerHire, ACashierHiredInOneLevelWorksTheRegisterInTheNext) {
    Options o;
    // The second rig is a new engine on the same folder, so the hire has to reach it through files
    // there.
    o.memoryPrefs = false;
    auto first = std::make_unique<Rig>(o);
    EXPECT_FALSE(first->reg->hasCashier);
    first->buyCashier->Result();
    EXPECT_EQ(first->prefs().getInt("CashierSold", 0), 1);
    EXPECT_TRUE(hasEvent(first->events(), "level1-CashierHired1"));
    EXPECT_EQ(first->hires, std::vector<int>{2});
    EXPECT_FALSE(first->cashierHire.object->activeSelf());
    EXPECT_FALSE(first->reg->playerArea->activeSelf());
    // The level is completed: its level-scoped keys go, the cashier hire stays.
    first->gm->DeleteAllDeletableData();
    const auto folder = first->dataDir;
    const std::size_t sent = first->events().size();
    // Must come before the next rig is built, because stop() clears the global hire hook that the
    // next build sets. The Rig itself stays alive, and with it the TempDir whose folder is used
    // again.
    first->stop();

    o.playerLevel = 2;
    Rig next(o, folder);
    EXPECT_TRUE(next.cashierHire.purchase->isFinish);
    EXPECT_FALSE(next.cashierHire.object->activeSelf());
    EXPECT_FALSE(next.reg->playerArea->activeSelf());
    EXPECT_TRUE(next.cashier->hasTarget);
    EXPECT_FALSE(next.reg->hasCashier);  // on its way
    ASSERT_TRUE(next.runUntil([&] { return next.reg->hasCashier; }, 30));
    EXPECT_EQ(next.cashier->cashierState, fp::CashierServer::State::WORKING);
    EXPECT_LT(flatDistance(next.cashier->object().position(), workertest::kRegisterSpot), 0.011f);
    // Both runs share one event log, so events() still returns the first run's entries and an
    // equal count means nothing was added.
    EXPECT_EQ(next.events().size(), sent);  // a restore sends nothing
}

TEST(WorkerHire, ACashierWhoseAgentCannotWalkYetSetsOffOnceItCan) {
    Rig rig;
    // Disabled before the hire, so the cashier gets its target while it cannot walk. After 120
    // frames it must still be in GOINGZONE, and it has to set off later without a second hire.
    rig.cashier->agent->setEnabled(false);
    rig.buyCashier->Result();
    rig.seconds(2);
    EXPECT_EQ(rig.cashier->cashierState, fp::CashierServer::State::GOINGZONE);
    EXPECT_FALSE(rig.reg->hasCashier);
    rig.cashier->agent->setEnabled(true);
    ASSERT_TRUE(rig.runUntil([&] { return rig.reg->hasCashier; }, 30));
    EXPECT_LT(flatDistance(rig.cashier->object().position(), workertest::kRegisterSpot), 0.011f);
}

}  // namespace
