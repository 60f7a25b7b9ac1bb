/*
 * Tests how a pay-in zone takes money from the player standing on it: coin by coin at a growing
 * pace, then in one lump after three seconds. Further tests cover the stored paid amount across a
 * restart, the cool-down after a completion, overlapping zones and completion by a rewarded video.
 * The last ones check the component that shows and hides zones and the restore at wake-up. A test
 * describes its zones with `ahead`, sets any flags or prefs the start reads, calls `build` with
 * the wallet, and then moves the player and steps the game time. The rig's test action counts
 * completions in `results` and restores in `checks`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/PositionText.h"
#include "tests/economy/PayInRig.h"

namespace {

using fp::Purchase;
using paytest::PayInRig;
using paytest::ZoneSpec;

// One zone 4 units ahead of the player.
ZoneSpec ahead(int price, bool upgrade = false, std::vector<int> next = {}) {
    ZoneSpec s;
    s.name = "Zone";
    s.at = eng::Vec3(0, 1, 4);
    s.price = price;
    s.isUpgrade = upgrade;
    // Prices of the levels after the first: a price of 3 with {5} asks 3, then 5.
    s.nextPrices = std::move(next);
    return s;
}

// Reads the amount kept for a part-paid zone. A missing key also gives 0, so 0 means that nothing
// is owed to the zone, whether it was cleared or not written yet.
int storedPaid(PayInRig& rig, std::size_t i) { return rig.prefs().getInt(rig.zone(i).PaidKey(), 0); }

TEST(Purchase, ACompletedLevelTakesNoMoreMoney) {
    // The victory ride carries the player over the park once the level zone is paid.
    PayInRig rig({ahead(10)});
    rig.build(100);
    // Set after the build, on a zone that could otherwise be paid from the 100 coins. The 4 s of
    // standing run past the lump time too, so both ways of paying are covered.
    rig.gm->isFinish = true;
    rig.stepOn(0);
    rig.run(4.0f);
    EXPECT_EQ(rig.zone(0).price, 10);
    EXPECT_EQ(rig.inv->GetCoin(), 100);
    EXPECT_EQ(rig.action(0).results, 0);
}

TEST(Purchase, PaysTenUnitsEachAsLongAsTheCurrentDelayThenCompletesOnce) {
    PayInRig rig({ahead(10)});
    rig.build(100);
    rig.stepOn(0);
    std::vector<float> unitAt;  // game seconds at which the price went down by one
    float t = 0;
    int shown = rig.zone(0).price;
    // Steps one frame at a time to catch the moment of each coin. The limit of 200 steps is 4 s,
    // which ends the loop if the zone does not complete.
    for (int i = 0; i < 200 && rig.action(0).results == 0; ++i) {
        rig.run(PayInRig::kStep);
        t += PayInRig::kStep;
        if (rig.zone(0).price != shown) {
            EXPECT_EQ(rig.zone(0).price, shown - 1) << "one unit at a time";
            shown = rig.zone(0).price;
            unitAt.push_back(t);
        }
    }
    // Must be an ASSERT, since the gaps below index into this list.
    ASSERT_EQ(unitAt.size(), 10u);
    EXPECT_EQ(rig.action(0).results, 1);
    EXPECT_EQ(rig.inv->GetCoin(), 90);
    EXPECT_EQ(rig.label(0).text, "0");
    // 0.2 s for the first unit (plus the wait for the next physics step), 0.05 s less every 0.1 s
    // of standing, never below 0.05 s. Each half of a unit ends on a frame (0.02 s here), so the
    // fastest unit takes two frames per half and the next step: 0.1 s.
    const float first = unitAt[1] - unitAt[0];
    // Gap before the tenth coin, by when the delay has come down to its minimum.
    const float last = unitAt.back() - unitAt[unitAt.size() - 2];
    EXPECT_NEAR(first, 0.22f, 0.021f);
    // A gap may not be longer than the one before it; the 0.001 absorbs the rounding of the summed
    // float time.
    for (std::size_t k = 2; k < unitAt.size(); ++k)
        EXPECT_LE(unitAt[k] - unitAt[k - 1], unitAt[k - 1] - unitAt[k - 2] + 0.001f) << "unit " << k;
    EXPECT_NEAR(last, 0.1f, 0.001f);
    EXPECT_FLOAT_EQ(rig.zone(0).buyDelay, Purchase::kMinBuyDelay);
    // The player is still on the zone, so these 2 s would show a second completion or a further
    // charge.
    rig.run(2.0f);
    EXPECT_EQ(rig.action(0).results, 1) << "Result() runs once";
    EXPECT_EQ(rig.inv->GetCoin(), 90);
}

struct LumpCase {
    const char* name;
    // What the zone asks and what the player holds at the start; whichever is smaller is what gets
    // paid.
    int price, wallet;
    int walletAfter;  // after 3.1 s of standing
    bool completes;
};

class PurchaseLump : public ::testing::TestWithParam<LumpCase> {};

// With price 1000 and wallet 400 the whole wallet goes in: 600 is left to pay and 400 is stored.
// With price 100 and wallet 200 the rest of the price is taken: the wallet keeps 100 and the zone
// completes.
TEST_P(PurchaseLump, ThreeSecondsOfStandingPayTheRestOrTheWholeWalletAtOnce) {
    const LumpCase c = GetParam();
    PayInRig rig({ahead(c.price)});
    rig.build(c.wallet);
    rig.stepOn(0);
    // Largest price drop seen in a single step. Paying coin by coin gives 1, so a larger value can
    // come only from the lump.
    int biggestStep = 0;
    int last = rig.zone(0).price;
    for (int i = 0; i < 155; ++i) {  // 3.1 s
        rig.run(PayInRig::kStep);
        biggestStep = std::max(biggestStep, last - rig.zone(0).price);
        last = rig.zone(0).price;
    }
    EXPECT_GT(biggestStep, 1) << "one lump payment";
    EXPECT_EQ(rig.inv->GetCoin(), c.walletAfter);
    EXPECT_EQ(rig.action(0).results, c.completes ? 1 : 0);
    if (!c.completes) {
        EXPECT_EQ(rig.zone(0).price, c.price - c.wallet);
        EXPECT_EQ(rig.label(0).text, std::to_string(c.price - c.wallet));
        EXPECT_EQ(storedPaid(rig, 0), c.wallet);
    } else {
        // A completed zone clears its stored amount; left in place it would count as a discount on
        // a later price.
        EXPECT_EQ(storedPaid(rig, 0), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PurchaseLump,
                         ::testing::Values(LumpCase{"WalletShortOfThePrice", 1000, 400, 0, false},
                                           LumpCase{"WalletAbove", 100, 200, 100, true}),
                         [](const ::testing::TestParamInfo<LumpCase>& i) { return std::string(i.param.name); });

// 400 of 1000 is paid before the reload, so the remaining 600 must be worked out again from the
// stored amount, in the price as well as the label. The wallet must not get the 400 back.
TEST(Purchase, ThePaidAmountSurvivesARestart) {
    PayInRig rig({ahead(1000)});
    rig.build(400);
    rig.stepOn(0);
    rig.run(3.1f);
    ASSERT_EQ(rig.zone(0).price, 600);
    rig.reload();
    EXPECT_EQ(rig.zone(0).price, 600);
    EXPECT_EQ(rig.label(0).text, "600");
    EXPECT_EQ(rig.inv->GetCoin(), 0);
}

TEST(Purchase, AfterACompletionThePlayerMustStepOffBeforePayingTheNextLevel) {
    // The first level costs 3 and the next 5, so the wallet goes 100, 97, 92. Without the
    // cool-down the player, still standing there, would pay for the second level without having
    // chosen to.
    PayInRig rig({ahead(3, /*upgrade=*/true, {5})});
    rig.build(100);
    rig.stepOn(0);
    ASSERT_TRUE(rig.runUntil([&] { return rig.action(0).results == 1; }, 2.0f));
    EXPECT_EQ(rig.zone(0).price, 5);
    EXPECT_TRUE(rig.zone(0).onCoolDown);
    rig.run(4.0f);  // past a lump time, too
    EXPECT_EQ(rig.zone(0).price, 5) << "nothing is paid on cool-down";
    EXPECT_EQ(rig.inv->GetCoin(), 97);
    // Leaving the zone is what ends the cool-down; the 4 s of waiting above did not.
    rig.walkTo(0);
    EXPECT_FALSE(rig.zone(0).onCoolDown);
    rig.stepOn(0);
    ASSERT_TRUE(rig.runUntil([&] { return rig.action(0).results == 2; }, 3.0f));
    EXPECT_EQ(rig.inv->GetCoin(), 92);
}

TEST(Purchase, AnUpgradePaidOffShowsTheNextPriceInFullAfterARestart) {
    PayInRig rig({ahead(4, /*upgrade=*/true, {50})});
    rig.build(100);
    rig.stepOn(0);
    ASSERT_TRUE(rig.runUntil([&] { return rig.action(0).results == 1; }, 2.0f));
    EXPECT_EQ(storedPaid(rig, 0), 0);
    // The upgrade's own start sets its level's price and takes the paid amount off once.
    rig.reload();
    // If the 4 coins of the finished level were still stored, the price would come to 46 here.
    rig.zone(0).UpdatePrice(50, true);
    EXPECT_EQ(rig.zone(0).price, 50);
}

// The zones overlap from z 4 to 4.5. The player pays the first at 2.5, moves to 4.2 inside both,
// where the second takes over, and leaves both at 9.
TEST(Purchase, EnteringASecondZoneWhilePayingTheFirstReleasesTheFirst) {
    ZoneSpec a = ahead(100);
    a.name = "First";
    a.at = eng::Vec3(0, 1, 3);
    a.size = eng::Vec3(2, 2, 3);  // z 1.5 to 4.5
    ZoneSpec b = ahead(100);
    b.name = "Second";
    b.at = eng::Vec3(0, 1, 5.5f);
    b.size = eng::Vec3(2, 2, 3);  // z 4 to 7
    PayInRig rig({a, b});
    rig.build(100);
    rig.walkTo(2.5f);
    rig.run(1.0f);
    ASSERT_LT(rig.zone(0).price, 100);
    EXPECT_TRUE(rig.zone(0).isNotFree) << "the zone stood on is not offered for a video";
    EXPECT_GT(rig.zone(0).timer2, 0.5f);
    // Taken before the move, so the comparison below also shows that nothing was paid to the first
    // zone on the way.
    const int firstPrice = rig.zone(0).price;
    rig.walkTo(4.2f);  // inside both
    EXPECT_EQ(rig.pm->purchase.get(), &rig.zone(1));
    EXPECT_FALSE(rig.zone(0).isNotFree);
    EXPECT_TRUE(rig.zone(1).isNotFree);
    // The standing time of the released zone starts again from zero, so it cannot carry over
    // towards a lump payment.
    EXPECT_EQ(rig.zone(0).timer2, 0.0f);
    rig.run(1.0f);
    EXPECT_EQ(rig.zone(0).price, firstPrice) << "only the zone entered last takes money";
    EXPECT_LT(rig.zone(1).price, 100);
    rig.walkTo(9);
    EXPECT_FALSE(rig.zone(1).isNotFree);
    EXPECT_FALSE(rig.pm->isNotFree);
}

// Stays past the three seconds on purpose: a lump from an empty wallet must neither lower the
// price nor store an amount.
TEST(Purchase, APlayerWithoutMoneyChangesNothingButTheTimers) {
    PayInRig rig({ahead(10)});
    rig.build(0);
    rig.stepOn(0);
    rig.run(4.0f);
    EXPECT_EQ(rig.zone(0).price, 10);
    EXPECT_EQ(storedPaid(rig, 0), 0);
    EXPECT_EQ(rig.action(0).results, 0);
}

// ---- the rewarded purchase ----------------------------------------------------------------------

// Level 2 in the cohort whose interstitial timer runs from the start, so the offer comes at 31 s.
struct Offered {
    PayInRig rig;
    // The default wallet of 10 cannot cover the price of 50, so in these tests a completion has to
    // come from the video. The level is stored before `build`, because the game reads it while
    // starting.
    explicit Offered(eng::AdsMode ads, int wallet = 10, int price = 50)
        : rig({ahead(price)}, ads, "") {
        rig.prefs().setInt("PlayerLevel", 2);
        rig.build(wallet);
    }
    // Both flags are needed for an offer, and 40 s leaves room beyond the 31 s at which it comes.
    // The player should be off the zone, since a zone being stood on is not offered.
    bool waitForOffer() {
        return rig.runUntil([&] { return rig.zone(0).watchAd && rig.zone(0).readyForAd; }, 40.0f);
    }
};

TEST(PurchaseRewarded, TheLevelClockRunsFromTheStartSoTheOfferComes) {
    Offered o(eng::AdsMode::Fill);
    EXPECT_FALSE(o.rig.gm->isPaused);
    ASSERT_TRUE(o.waitForOffer()) << "time " << o.rig.gm->time;
    EXPECT_GT(o.rig.gm->time, 30.0f);
    EXPECT_TRUE(o.rig.gm->rewardAdReady);
    EXPECT_EQ(o.rig.gm->lastRewardedPurchase.get(), &o.rig.zone(0));
}

// Follows the whole path: the offer comes, stepping on starts the video, the game and its ad timer
// stop while it plays, and the completed video finishes the zone and lets both run again.
TEST(PurchaseRewarded, ACompletedVideoCompletesTheZoneWithoutTouchingTheWallet) {
    Offered o(eng::AdsMode::Fill);
    ASSERT_TRUE(o.waitForOffer());
    o.rig.stepOn(0);
    ASSERT_TRUE(o.rig.runUntil([&] { return o.rig.zone(0).isWatchingAd; }, 1.0f));
    EXPECT_TRUE(o.rig.gm->isPaused);
    EXPECT_FALSE(o.rig.gm->canAdTimerIncrease);
    ASSERT_TRUE(o.rig.runUntil([&] { return o.rig.action(0).results == 1; }, 5.0f));
    EXPECT_EQ(o.rig.inv->GetCoin(), 10);
    EXPECT_FALSE(o.rig.gm->isPaused);
    EXPECT_TRUE(o.rig.gm->canAdTimerIncrease);
    const auto names = o.rig.eventNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "level2-RewardedBuy-TestBuy"), names.end());
    // The player still stands there, so this second shows that the zone neither completes again
    // nor starts taking coins.
    o.rig.run(1.0f);
    EXPECT_EQ(o.rig.action(0).results, 1);
    EXPECT_EQ(o.rig.inv->GetCoin(), 10);
}

TEST(PurchaseRewarded, ACancelledVideoChargesNothingAndPutsTheZoneOnCoolDown) {
    Offered o(eng::AdsMode::Cancel);
    ASSERT_TRUE(o.waitForOffer());
    o.rig.stepOn(0);
    ASSERT_TRUE(o.rig.runUntil([&] { return o.rig.zone(0).isWatchingAd; }, 1.0f));
    ASSERT_TRUE(o.rig.runUntil([&] { return !o.rig.zone(0).isWatchingAd; }, 5.0f));
    EXPECT_EQ(o.rig.action(0).results, 0);
    EXPECT_EQ(o.rig.zone(0).price, 50);
    EXPECT_EQ(o.rig.inv->GetCoin(), 10);
    EXPECT_TRUE(o.rig.zone(0).onCoolDown);
    EXPECT_FALSE(o.rig.gm->isPaused);
    o.rig.run(2.0f);
    EXPECT_EQ(o.rig.inv->GetCoin(), 10) << "still standing: the cool-down holds";
    // Searches inside the names, because the event carries a level prefix and the action's name
    // around this part.
    for (const std::string& n : o.rig.eventNames()) EXPECT_EQ(n.find("RewardedBuy"), std::string::npos) << n;
}

// The wallet goes from 10 to 0 when the coins are paid in, leaving 40 of 50 to pay, and back to 10
// when the video completes the zone.
TEST(PurchaseRewarded, AVideoCompletionGivesBackWhatWasPaidAndForgetsIt) {
    Offered o(eng::AdsMode::Fill, /*wallet=*/10, /*price=*/50);
    o.rig.stepOn(0);
    o.rig.run(3.5f);  // the whole wallet goes into the zone
    ASSERT_EQ(o.rig.zone(0).price, 40);
    ASSERT_EQ(storedPaid(o.rig, 0), 10);
    // Stepping off is needed before waiting, as the zone being stood on gets no video offer.
    o.rig.walkTo(0);
    ASSERT_TRUE(o.waitForOffer());
    o.rig.stepOn(0);
    ASSERT_TRUE(o.rig.runUntil([&] { return o.rig.action(0).results == 1; }, 5.0f));
    EXPECT_EQ(o.rig.inv->GetCoin(), 10) << "the video paid; the coins paid before go back";
    EXPECT_EQ(storedPaid(o.rig, 0), 0) << "no discount left for a later visit";
}

// ---- the checker and the wallet -----------------------------------------------------------------

TEST(CheckBuying, ShowsTheOpenZonesOnAWalletChangeUnlessHeld) {
    PayInRig rig({ahead(10)});
    rig.build(0);
    eng::Object& z = rig.zone(0).object();
    z.setActive(false);
    rig.checker->dontCheck = true;
    rig.inv->SetCoin(5);
    EXPECT_FALSE(z.activeSelf()) << "held by the tutorial: nothing shows";
    rig.checker->dontCheck = false;
    // A different amount from the 5 above, so that it is a change of the wallet and sets off the
    // check.
    rig.inv->SetCoin(6);
    EXPECT_TRUE(z.activeSelf());
    rig.zone(0).isFinish = true;
    // The zone is visible at this point, so it is hidden first; otherwise the last check could not
    // tell whether OpenAll had skipped it.
    rig.checker->CloseAll();
    rig.checker->OpenAll();
    EXPECT_FALSE(z.activeSelf()) << "a finished zone stays hidden";
}

TEST(Purchase, VisibleMoneyWithoutANoteOnTheStackFliesAPooledNote) {
    PayInRig rig({ahead(10)});
    rig.stackable = true;
    rig.build(5);  // coins stored, no note carried (as after a reload)
    ASSERT_EQ(rig.inv->MoneyItemCount(), 0);
    rig.stepOn(0);
    bool flew = false;
    // Stops at the step in which the first coin is paid, while its note should still be in the
    // air; looking later could miss it.
    for (int i = 0; i < 20 && rig.zone(0).price == 10; ++i) rig.run(PayInRig::kStep);
    ASSERT_EQ(rig.zone(0).price, 9);
    for (auto& n : rig.pool->lists[fp::ObjectPool::kPayInNote])
        if (n && n->activeSelf()) flew = true;
    EXPECT_TRUE(flew) << "a flying note shows the payment";
    // Paying without a carried note must not count the stack down below zero.
    EXPECT_EQ(rig.pm->currentStackedMoney, 0);
    rig.run(1.0f);
    EXPECT_EQ(rig.inv->GetCoin(), 0);
    // The five coins are all spent: 10 less 5 leaves 5 to pay.
    EXPECT_EQ(rig.zone(0).price, 5);
}

TEST(Purchase, TheGameManagerRestoresEveryNonUpgradeZoneAtWakeUp) {
    ZoneSpec upgrade = ahead(10, true);
    upgrade.name = "Upgrade";
    // Moved aside to x 5: zones at the same position would share one stored paid amount.
    upgrade.at = eng::Vec3(5, 1, 4);
    PayInRig rig({ahead(10), upgrade});
    rig.build(0);
    EXPECT_EQ(rig.action(0).checks, 1);
    EXPECT_EQ(rig.action(1).checks, 0);
    EXPECT_EQ(rig.gm->purchaseList.size(), 2u);
}

}  // namespace
