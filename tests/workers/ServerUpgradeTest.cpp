/*
 * Checks what buying a worker upgrade changes: the saved record, the workers' speed and capacity,
 * the zone's labels and price, and whether the hire zone takes its place. Each test seeds the
 * saved strings and game level before building the rig, because the starting state is read from
 * them. Calling Result() stands for a completed payment, so no test has to walk a player onto the
 * zone. The tests then compare the upgrade object, its purchase zone, the workers and the saved
 * strings, which must all agree on the new level.
 */
#include <gtest/gtest.h>

#include "tests/workers/WorkerRig.h"

namespace {

using fp::ServerUpgrade;
using workertest::Options;
using workertest::Rig;

// The record holds level, speed and capacity, as in "1_20_2". The second number in the hired
// string is how many carriers exist, so the default "1_2" starts with two and "1_1" with one.
Options carriersHired(const std::string& record, int gameLevel = 1, const std::string& hired = "1_2") {
    Options o;
    o.playerLevel = gameLevel;
    o.strings["CarrierisSold"] = hired;
    o.strings["ServerCarrier"] = record;
    return o;
}

TEST(ServerUpgrade, LevelZeroSellsCapacityForTwoHundredAndOnePaymentGivesEveryCarrierTwo) {
    Rig rig(carriersHired("0_20_1"));
    ServerUpgrade& up = *rig.carrierUpgrade;
    ASSERT_TRUE(up.object().activeInHierarchy());
    EXPECT_EQ(up.level, 0);
    // The label shows the stored level plus one, while the bubble names what the next payment
    // buys.
    EXPECT_EQ(up.levelText->text, "LV1");
    EXPECT_EQ(up.bubbleText->text, "CAPACITY");
    EXPECT_FLOAT_EQ(up.bubbleText->fontSize, 4.5f);
    EXPECT_EQ(rig.carrierUpgradeZone.purchase->price, 200);
    EXPECT_EQ(up.eventName(), "UpgradeCarrier");

    up.Result();
    EXPECT_EQ(up.level, 1);
    EXPECT_EQ(up.levelText->text, "LV2");
    EXPECT_EQ(up.bubbleText->text, "SPEED");
    EXPECT_FLOAT_EQ(up.bubbleText->fontSize, 6.0f);
    EXPECT_EQ(rig.carrierUpgradeZone.purchase->price, 300);
    EXPECT_EQ(rig.prefs().getString("ServerCarrier", ""), "1_20_2");
    // Asserting the count first keeps the loop below from passing on an empty list.
    ASSERT_EQ(rig.gm->carrierServer.size(), 2u);
    for (auto& c : rig.gm->carrierServer) {
        EXPECT_EQ(c->inventory->maxItem, 2);
        // Worker speed is the recorded speed divided by eight: 20 / 8 = 2.5. This level raises
        // only the capacity, so the speed stays put.
        EXPECT_FLOAT_EQ(c->agent->speed, 2.5f);
        EXPECT_EQ(c->stats->level, 1);
    }
    const auto events = rig.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "level1-CarrierUpgrade");
}

struct HandOverCase {
    const char* name;
    int gameLevel;
    const char* record;   // the level before the payment
    int newLevel;
    bool handsOver;
    int price;            // of the hire zone when it hands over, else of the next upgrade
};

class ServerUpgradeHandOver : public ::testing::TestWithParam<HandOverCase> {};

// Each case starts one level below the one it buys. Levels 2, 5 and 8 hand over from game levels
// 4, 5 and 6, and each is paired with the game level just below, where the upgrade zone must stay
// and show its next price.
TEST_P(ServerUpgradeHandOver, BuyingTheLevelSwapsTheZoneForTheHireZoneFromItsGameLevelOn) {
    const HandOverCase& c = GetParam();
    Rig rig(carriersHired(c.record, c.gameLevel, "1_1"));
    ASSERT_TRUE(rig.carrierUpgradeZone.object->activeSelf());
    rig.carrierUpgrade->Result();
    EXPECT_EQ(rig.carrierUpgrade->level, c.newLevel);
    EXPECT_EQ(rig.carrierHire.object->activeSelf(), c.handsOver);
    EXPECT_EQ(rig.carrierUpgradeZone.object->activeSelf(), !c.handsOver);
    if (c.handsOver) {
        EXPECT_EQ(rig.carrierHire.purchase->price, c.price);
        // The hire zone must be open for payment when it appears, or the player could not buy the
        // next worker.
        EXPECT_FALSE(rig.carrierHire.purchase->isFinish);
        EXPECT_TRUE(rig.carrierHire.purchase->onCoolDown);  // the paying player must step off first
    } else {
        EXPECT_EQ(rig.carrierUpgradeZone.purchase->price, c.price);
    }
}

// The generator turns each case's name into part of the test name, so names must be unique and use
// only letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    WorkerLevels, ServerUpgradeHandOver,
    ::testing::Values(HandOverCase{"Level2InGameLevel4", 4, "1_20_2", 2, true, 500},
                      HandOverCase{"Level2InGameLevel3", 3, "1_20_2", 2, false, 200},
                      HandOverCase{"Level5InGameLevel5", 5, "4_28_3", 5, true, 800},
                      HandOverCase{"Level5InGameLevel4", 4, "4_28_3", 5, false, 300},
                      HandOverCase{"Level8InGameLevel6", 6, "7_32_4", 8, true, 1200},
                      HandOverCase{"Level8InGameLevel5", 5, "7_32_4", 8, false, 500}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

TEST(ServerUpgrade, TheHireAfterAHandOverShowsTheUpgradeAgainWithoutHandingOverTwice) {
    Rig rig(carriersHired("1_20_2", 4, "1_1"));
    rig.carrierUpgrade->Result();
    ASSERT_TRUE(rig.carrierHire.object->activeSelf());
    // Hiring swaps the zones back while the level is still 2 in game level 4, the very pair that
    // triggered the hand-over, so showing the zone again must not trigger it a second time.
    rig.buyCarrier->Result();
    rig.frames(1);
    EXPECT_EQ(rig.gm->carrierServer.size(), 2u);
    EXPECT_EQ(rig.prefs().getString("CarrierisSold", ""), "1_2");
    EXPECT_TRUE(rig.carrierUpgradeZone.object->activeSelf());
    EXPECT_FALSE(rig.carrierHire.object->activeSelf());
    // The new carrier takes the level already bought.
    EXPECT_EQ(rig.gm->carrierServer.back()->inventory->maxItem, 2);
    // Level 3 is no hand-over level, so the upgrade zone stays and moves on to its next price.
    rig.carrierUpgrade->Result();
    EXPECT_EQ(rig.carrierUpgrade->level, 3);
    EXPECT_TRUE(rig.carrierUpgradeZone.object->activeSelf());
    EXPECT_EQ(rig.carrierUpgradeZone.purchase->price, 300);
}

TEST(ServerUpgrade, APumperHiredAfterLevelFourWalksAtThreeAndAHalfAndCarriesThree) {
    Options o;
    o.playerLevel = 3;
    o.strings["PumperisSold"] = "1_1";
    o.strings["ServerPumper"] = "4_28_3";
    Rig rig(o);
    fp::PumperServer& p = rig.hirePumper();
    // The recorded 28 gives 28 / 8 = 3.5, so a pumper hired after the upgrades starts with them.
    EXPECT_FLOAT_EQ(p.agent->speed, 3.5f);
    EXPECT_EQ(p.inventory->maxItem, 3);
    EXPECT_EQ(p.stats->level, 4);
    EXPECT_EQ(rig.pumperUpgrade->levelText->text, "LV5");
    EXPECT_EQ(rig.pumperUpgradeZone.purchase->price, 500);
    EXPECT_EQ(rig.pumperUpgrade->eventName(), "UpgradeServer");
    rig.pumperUpgrade->Result();
    // The number in the event is the game level, 3 here, and not the upgrade level, which has just
    // become 5.
    EXPECT_EQ(rig.events().back(), "level3-UnloaderUpgrade");
    for (auto& w : rig.gm->pumperServer) EXPECT_FLOAT_EQ(w->agent->speed, 3.5f);  // level 5: still 28
}

TEST(ServerUpgrade, AtItsMaxLevelTheZoneShowsTheMaxSignAndTakesNoMoreMoney) {
    Options o = carriersHired("2_24_2");
    Rig rig(o);
    ServerUpgrade& up = *rig.carrierUpgrade;
    // Lowering the limit makes the next purchase, from 2 to 3, the last one without going through
    // the remaining levels.
    up.maxLevel = 3;
    up.Result();
    EXPECT_EQ(up.level, 3);
    EXPECT_TRUE(rig.carrierUpgradeZone.purchase->isFinish);
    EXPECT_TRUE(up.maxText->activeSelf());
    EXPECT_FALSE(up.levelText->object().activeSelf());
    EXPECT_FALSE(up.moneyImage->activeSelf());
    EXPECT_FALSE(up.statsText->activeSelf());
    // The final level still reaches the workers and the saved record; only further buying stops.
    for (auto& c : rig.gm->carrierServer) EXPECT_EQ(c->inventory->maxItem, 3);
    EXPECT_EQ(rig.prefs().getString("ServerCarrier", ""), "3_24_3");
}

TEST(ServerUpgrade, TheTopLevelIsTenAtFiveUnitsASecondAndSixItems) {
    Rig rig(carriersHired("9_36_5"));
    // No limit is set here, so finishing at 10 checks the default one. The last step raises
    // capacity from 5 to 6 along with the speed.
    rig.carrierUpgrade->Result();
    EXPECT_EQ(rig.carrierUpgrade->level, 10);
    EXPECT_TRUE(rig.carrierUpgradeZone.purchase->isFinish);
    for (auto& c : rig.gm->carrierServer) {
        EXPECT_FLOAT_EQ(c->agent->speed, 5.0f);
        EXPECT_EQ(c->inventory->maxItem, 6);
    }
}

TEST(ServerUpgrade, ADamagedRecordReadsAsLevelZero) {
    Rig rig(carriersHired("banana", 1, "1_1"));
    EXPECT_EQ(rig.carrierUpgrade->level, 0);
    EXPECT_EQ(rig.carrierUpgrade->levelText->text, "LV1");
    EXPECT_EQ(rig.carrierUpgradeZone.purchase->price, 200);
    // The unreadable record is replaced in the saved strings without any purchase, so the next
    // load finds a valid one.
    EXPECT_EQ(rig.prefs().getString("ServerCarrier", ""), "0_20_1");
    fp::CarrierServer& c = *rig.gm->carrierServer[0];
    EXPECT_FLOAT_EQ(c.agent->speed, 2.5f);
    EXPECT_EQ(c.inventory->maxItem, 1);
}

}  // namespace
