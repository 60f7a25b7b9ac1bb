// The ticket economy of the amusement area: the dispenser, a ride's ticket stand and a ride's money
// pile, driven through the player's zones in a park built in code (TicketRig.h).
#include <gtest/gtest.h>

#include <numeric>

#include "attractions/amusement/AmusementPool.h"
#include "economy/MoneyMover.h"
#include "frame/PositionText.h"
#include "tests/CaseName.h"
#include "tests/attractions/TicketRig.h"

using tickettest::Rig;

namespace {

constexpr float kEps = 1e-3f;

void expectNear(eng::Vec3 a, eng::Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
    EXPECT_NEAR(a.z, b.z, kEps) << what;
}

std::string standKey() { return "TicketCount" + fp::positionText(tickettest::kStandAt); }
std::string pileKey() { return "OldMoney" + fp::positionText(tickettest::kPileAt); }

int pileSum(const fp::AmusementParkMoneyZone& z) { return z.PileValue(); }

}  // namespace

// ---- the dispenser --------------------------------------------------------------------------------

TEST(TicketDispenser, StandingInItsZoneStacksTicketsOnTheHolderWithoutLimit) {
    Rig rig;
    rig.collect(40);  // far beyond the item capacity (5): tickets are not items
    ASSERT_TRUE(rig.walkTo(tickettest::kPlayerAt));
    rig.seconds(0.5);
    const int n = rig.carried();
    EXPECT_GE(n, 40);
    EXPECT_TRUE(rig.inv->items.empty()) << "tickets are carried apart from the item stack";
    for (int k = 0; k < n; ++k) {
        eng::Object& t = *rig.inv->tickets[static_cast<std::size_t>(k)];
        ASSERT_EQ(t.parent(), rig.inv->item2.get()) << "ticket " << k;
        EXPECT_TRUE(t.activeInHierarchy());
        expectNear(t.localPosition(), eng::Vec3(0, 0.1f * static_cast<float>(k), 0), "ticket " + std::to_string(k));
    }
    // Each ticket is turned at most 10 degrees against the one below.
    for (int k = 1; k < n; ++k) {
        const float a = rig.inv->tickets[static_cast<std::size_t>(k - 1)]->localEuler().y;
        const float b = rig.inv->tickets[static_cast<std::size_t>(k)]->localEuler().y;
        float d = std::fabs(a - b);
        d = std::min(d, 360.0f - d);
        EXPECT_LE(d, 10.0f + kEps) << "ticket " << k;
    }
}

TEST(TicketDispenser, HandsOutOneTicketAtATime) {
    Rig rig;
    eng::Object& holder = *rig.inv->item2;
    // Called every step for 0.5 s while the first ticket is on its way (0.05 s), at most one per
    // 0.05 s plus a frame can arrive.
    for (int i = 0; i < 30; ++i) {
        rig.dispenser->GetItem(*rig.inv);
        rig.frames(1);
    }
    rig.frames(10);
    EXPECT_GE(rig.carried(), 5);
    EXPECT_LE(rig.carried(), 10);
    EXPECT_EQ(static_cast<int>(holder.childCount()), rig.carried());
}

// ---- the stand ------------------------------------------------------------------------------------

TEST(TicketStand, TakesTicketsUpToFiftyShowsTheCountAndThePlayerKeepsTheRest) {
    Rig rig;
    rig.collect(60);
    ASSERT_TRUE(rig.walkTo(tickettest::kPlayerAt));
    rig.seconds(0.3);
    const int before = rig.carried();
    ASSERT_GE(before, 60);
    ASSERT_TRUE(rig.walkTo(tickettest::kStandAt + tickettest::kZoneInFront));
    ASSERT_TRUE(rig.runUntil([&] { return rig.stand->TicketCount() == 50; }, 20));
    rig.seconds(2);  // still standing there: a full stand takes no more
    EXPECT_EQ(rig.stand->TicketCount(), 50);
    EXPECT_EQ(rig.carried(), before - 50);
    EXPECT_EQ(rig.standText(), "50/50");
    EXPECT_EQ(rig.prefs().getInt(standKey(), -1), 50);
    EXPECT_NEAR(rig.stand->bubbleTransform->localPosition().y, 2 + 0.05f * 50, kEps);
    // The stack: ticket n at the base + up × 0.05 n; the first one turned a quarter.
    const eng::Vec3 base = rig.stand->inputPos->position();
    for (int n = 0; n < 50; ++n)
        expectNear(rig.stand->inputTickets[static_cast<std::size_t>(n)]->position(),
                   base + eng::Vec3(0, 0.05f * static_cast<float>(n), 0), "stand ticket " + std::to_string(n));
    EXPECT_NEAR(rig.stand->inputTickets[0]->localEuler().y, 90, 0.01f);
}

TEST(TicketStand, CheckAndRemoveSendTheTopTicketsToTheRiderAndStoreTheCount) {
    Rig rig;
    rig.collect(7);
    ASSERT_TRUE(rig.walkTo(tickettest::kPlayerAt));
    const int carried = rig.carried();
    ASSERT_TRUE(rig.walkTo(tickettest::kStandAt + tickettest::kZoneInFront));
    ASSERT_TRUE(rig.runUntil([&] { return rig.carried() == 0 && !rig.stand->addingObject; }, 10));
    ASSERT_EQ(rig.stand->TicketCount(), carried);
    ASSERT_TRUE(rig.walkTo(tickettest::kPlayerAt));

    EXPECT_TRUE(rig.stand->Check(carried));
    EXPECT_FALSE(rig.stand->Check(carried + 1));
    std::vector<eng::Ref<eng::Object>> top(rig.stand->inputTickets.end() - 5, rig.stand->inputTickets.end());
    rig.stand->RemoveTicket(*rig.rider, 5);
    // At once: off the stack, stored, shown.
    EXPECT_EQ(rig.stand->TicketCount(), carried - 5);
    EXPECT_EQ(rig.prefs().getInt(standKey(), -1), carried - 5);
    EXPECT_EQ(rig.standText(), std::to_string(carried - 5) + "/50");
    // They hop first (0.5 s, at least 2 up), then fly to the rider and vanish there (0.45 + 0.35 s).
    rig.seconds(0.4);
    for (auto& t : top) {
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->activeSelf());
        EXPECT_GT(t->position().y, rig.stand->inputPos->position().y + 1.5f);
    }
    rig.seconds(0.5);
    for (auto& t : top) {
        EXPECT_FALSE(t->activeSelf()) << "hidden on arrival";
        expectNear(t->position(), rig.rider->position(), "at the rider");
    }
    // The rest stays on the stand.
    for (const auto& t : rig.stand->inputTickets) EXPECT_TRUE(t->activeSelf());
}

// ---- the money pile -------------------------------------------------------------------------------

TEST(TicketMoneyPile, RidePayLiesInLayersOfSixAndThePlayerEmptiesIt) {
    Rig rig;
    rig.pile->SpawnMoney(*rig.rider, 14);
    rig.seconds(1);
    ASSERT_EQ(rig.pile->currentMoney, 14);
    EXPECT_EQ(rig.prefs().getInt(pileKey(), -1), 14);
    const eng::Object& a = *rig.pile->moneySpawnPos;
    for (int n = 0; n < 14; ++n) {
        // Two columns by three rows per layer; each layer 0.17 higher, directly above the first.
        const int inLayer = n % 6;
        const eng::Vec3 want = a.position() - eng::Vec3(0, 0, 0.85f) * static_cast<float>(inLayer % 2) -
                               eng::Vec3(0.45f, 0, 0) * static_cast<float>(inLayer / 2) +
                               eng::Vec3(0, 0.17f, 0) * static_cast<float>(n / 6);
        expectNear(rig.pile->moneys[static_cast<std::size_t>(n)]->object().position(), want,
                   "pickup " + std::to_string(n));
    }
    ASSERT_TRUE(rig.walkTo(tickettest::kPileAt));
    ASSERT_TRUE(rig.runUntil([&] { return rig.inv->GetCoin() == 14; }, 10)) << rig.inv->GetCoin();
    EXPECT_EQ(rig.pile->currentMoney, 0);
    EXPECT_TRUE(rig.pile->moneys.empty());
    EXPECT_EQ(rig.prefs().getInt(pileKey(), -1), 0);
}

TEST(TicketMoneyPile, PayBeyondTheMostShownFoldsIntoTheLowerPickups) {
    Rig rig({.maxMoney = 6});
    rig.pile->SpawnMoney(*rig.rider, 20);
    rig.seconds(1);
    EXPECT_EQ(rig.pile->currentMoney, 7) << "at most maxMoney + 1 pickups show";
    EXPECT_EQ(pileSum(*rig.pile), 20);
    EXPECT_EQ(rig.pile->moneys.back()->moneyValue, 1) << "the top one keeps its own unit";
    EXPECT_EQ(rig.prefs().getInt(pileKey(), -1), 20);
    ASSERT_TRUE(rig.walkTo(tickettest::kPileAt));
    ASSERT_TRUE(rig.runUntil([&] { return rig.inv->GetCoin() == 20; }, 10)) << rig.inv->GetCoin();
}

struct RestoreCase {
    const char* name;
    int stored;
    int maxMoney;
    int shown;
};

class TicketMoneyPileRestore : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(TicketMoneyPileRestore, ARestartShowsAtMostMaxMoneyPlusOneWithTheWholeValue) {
    const RestoreCase& c = GetParam();
    Rig first({.maxMoney = c.maxMoney});
    first.prefs().setInt(pileKey(), c.stored);
    first.stop();
    Rig again({.maxMoney = c.maxMoney}, first.dataDir);
    EXPECT_EQ(again.pile->currentMoney, c.shown);
    EXPECT_EQ(pileSum(*again.pile), c.stored);
    if (c.shown > 1) {
        EXPECT_EQ(again.pile->moneys.back()->moneyValue, 1) << "the top one is not topped up";
    }
    ASSERT_TRUE(again.walkTo(tickettest::kPileAt));
    ASSERT_TRUE(again.runUntil([&] { return again.inv->GetCoin() == c.stored; }, 10)) << again.inv->GetCoin();
}

INSTANTIATE_TEST_SUITE_P(Amounts, TicketMoneyPileRestore,
                         ::testing::Values(RestoreCase{"below the most shown", 5, 6, 5},
                                           RestoreCase{"exactly one more than the most", 7, 6, 7},
                                           RestoreCase{"far above the most", 100, 6, 7},
                                           RestoreCase{"a pile that shows nothing but one", 9, 0, 1},
                                           RestoreCase{"a damaged value in the millions", 5000000, 6, 7}),
                         [](const auto& info) { return fptest::caseName(info.param.name); });

// ---- the level's keys -----------------------------------------------------------------------------

TEST(TicketLevelKeys, CountsComeBackOnARestartAndAreGoneInTheNextLevel) {
    Rig first;
    first.collect(6);
    ASSERT_TRUE(first.walkTo(tickettest::kStandAt + tickettest::kZoneInFront));
    ASSERT_TRUE(first.runUntil([&] { return first.carried() == 0 && !first.stand->addingObject; }, 10));
    const int tickets = first.stand->TicketCount();
    first.pile->SpawnMoney(*first.rider, 9);
    first.seconds(0.5);
    first.stop();

    // The same level again: both come back at their spots.
    Rig again({}, first.dataDir);
    EXPECT_EQ(again.stand->TicketCount(), tickets);
    EXPECT_EQ(again.standText(), std::to_string(tickets) + "/50");
    EXPECT_EQ(again.pile->currentMoney, 9);
    // The level is completed: everything level-scoped is wiped...
    again.gm->DeleteAllDeletableData();
    again.frames(2);
    again.stop();

    // ...so the next level, with a stand and a pile at the same spots, starts empty.
    Rig next({}, first.dataDir);
    EXPECT_EQ(next.stand->TicketCount(), 0);
    EXPECT_EQ(next.standText(), "0/50");
    EXPECT_EQ(next.pile->currentMoney, 0);
    EXPECT_EQ(next.prefs().getInt(standKey(), 0), 0);
    EXPECT_EQ(next.prefs().getInt(pileKey(), 0), 0);
}

TEST(TicketLevelKeys, ADamagedCountFillsTheStandNoFurtherThanItsCapacity) {
    Rig first;
    first.prefs().setInt(standKey(), 1000000);
    first.stop();
    Rig again({}, first.dataDir);
    EXPECT_EQ(again.stand->TicketCount(), 50);
    EXPECT_EQ(again.standText(), "50/50");
}

// ---- the dolphin pool -----------------------------------------------------------------------------

TEST(TicketAmusementPool, TheDolphinTouchesEveryPointInOrderLapAfterLap) {
    Rig rig;
    eng::Object& host = rig.make("AmusementPool", {0, 0, -10});
    eng::Object& dolphin = rig.make("Dolphin", {0, 0, -10}, &host);
    auto& pool = host.add<fp::AmusementPool>();
    pool.dolphin = &dolphin;
    const eng::Vec3 points[] = {{0, 0, -10}, {3, 0, -10}, {3, 0, -13}, {0, 0, -13}};
    for (const eng::Vec3& p : points) pool.swimPoses.emplace_back(&rig.make("P", p, &host));
    // Record each point the dolphin reaches and the frame it got there.
    std::vector<int> reached;
    std::vector<int> at;
    for (int frame = 0; frame < 240; ++frame) {
        rig.frames(1);
        for (int i = 0; i < 4; ++i) {
            if (glm::length(dolphin.position() - points[i]) > kEps) continue;
            if (reached.empty() || reached.back() != i) {
                reached.push_back(i);
                at.push_back(frame);
            }
        }
    }
    ASSERT_GE(reached.size(), 12u) << "three laps in 4 s";
    for (std::size_t k = 0; k < reached.size(); ++k) EXPECT_EQ(reached[k], static_cast<int>((k + 1) % 4)) << k;
    for (std::size_t k = 1; k < at.size(); ++k) {
        // 0.24 s a leg: 15 frames, and at most a frame or two between legs and laps.
        EXPECT_GE(at[k] - at[k - 1], 14) << k;
        EXPECT_LE(at[k] - at[k - 1], 18) << k;
    }
}
