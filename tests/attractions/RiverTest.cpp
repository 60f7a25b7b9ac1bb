// The canoe river in the shipped amusement level, headless: its canoes go round on their loop clip,
// board waiting customers at 5 tickets a rider as they pass the boarding point (9 tickets one rider,
// 10 two), pay onto the ride's pile and land them at the landing, from where they walk off.
#include <gtest/gtest.h>

#include <string>

#include "app/headless/StateDump.h"
#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/river/CanoeCustomer.h"
#include "attractions/river/CanoeManager.h"
#include "attractions/river/RiverSlideManager.h"
#include "engine/Animator.h"
#include "tests/attractions/AmusementRideSession.h"

namespace {

using fp::CanoeCustomer;
using ridetest::RidePark;

// The same kind of fixture as for the pool cars, plus the canoes; its pointers are likewise set by
// load() and owned by the scene in park.
struct River {
    RidePark park;
    fp::RiverSlideManager* manager = nullptr;
    fp::TicketControlPoint* stand = nullptr;
    fp::AmusementParkMoneyZone* pile = nullptr;
    std::vector<fp::CanoeManager*> canoes;

    bool load(int tickets) {
        if (!park.load(ridetest::kRiverStand, tickets)) return false;
        manager = park.component<fp::RiverSlideManager>("River");
        stand = park.component<fp::TicketControlPoint>("RiverStand");
        pile = park.component<fp::AmusementParkMoneyZone>("RiverMoney");
        canoes = park.all<fp::CanoeManager>();
        // Exactly three canoes are required, as the tests index them and reckon with a third of
        // the loop between neighbours.
        return manager && stand && pile && canoes.size() == 3 && manager->enabled();
    }
    scenario::ParkSession& s() { return park.s; }
    // Canoes stand still while the line forms (the clip's playback rate), then float on.
    void holdCanoes(bool hold) {
        // At speed 0 the clip stands still, so it cannot reach the point where it calls
        // AddCustomer() and nobody boards.
        for (auto* c : canoes) c->anim->speed = hold ? 0.0f : 1.0f;
    }
    int waiting() {
        int n = 0;
        // Counts only those standing at a boarding place; customers still walking up are in the
        // line but not in this number.
        for (const auto& c : manager->customersInLine) n += c && c->state == CanoeCustomer::State::WAITSLIDE ? 1 : 0;
        return n;
    }
    int riders() {
        int n = 0;
        for (auto* c : canoes) n += c->Riders();
        return n;
    }
};

// One row of the table; left is tickets minus 5 per rider, as in 23 - 2 * 5 = 13, where the two
// seats are the limit and not the tickets.
struct CanoeCase {
    int tickets;
    int riders;
    int left;
};

class RiverBoarding : public ::testing::TestWithParam<CanoeCase> {};

TEST_P(RiverBoarding, APassingCanoeTakesOneRiderPerFiveTicketsUpToTwo) {
    const CanoeCase c = GetParam();
    River r;
    ASSERT_TRUE(r.load(c.tickets));
    // Without the hold a canoe could pass while only one customer is ready, and the number of
    // riders would depend on timing.
    r.holdCanoes(true);
    ASSERT_TRUE(r.s().runUntil([&] { return r.waiting() == 2; }, 60)) << "two customers wait at the boarding places";
    EXPECT_EQ(r.manager->customersInLine.front()->state, CanoeCustomer::State::WAITSLIDE);
    r.holdCanoes(false);
    // The first canoe reaches the boarding point within a third of the loop.
    const float third = r.canoes.front()->anim->findClip("Canoe")->length / 3.0f;
    // One spacing plus 0.2 s of slack, as a time on the session clock. A much longer window would
    // let the next canoe take riders too and spoil the 23 ticket case.
    const double until = r.s().clock() + third + 0.2;
    // The result is not checked, because with 4 tickets nobody boards and the wait runs to its
    // end. Otherwise it stops at the first boarding, in time for the state check below.
    r.s().runUntil([&] { return r.manager->boardings > 0; }, until);
    if (c.riders == 1) {
        // The tickets ran short: the one left waiting moves up to the first boarding place.
        ASSERT_FALSE(r.manager->customersInLine.empty());
        EXPECT_EQ(r.manager->customersInLine.front()->state, CanoeCustomer::State::GOINGTOENTERZONE);
    }
    // Finishes the same window, so a second rider has time to board before the counting.
    r.s().runTo(until);
    EXPECT_EQ(r.riders(), c.riders);
    EXPECT_EQ(r.manager->boardings, c.riders);
    EXPECT_EQ(r.stand->TicketCount(), c.left);
    // A rider must hang on one of the two seats, or it would not move with the canoe.
    for (auto* canoe : r.canoes)
        for (const auto& rider : canoe->customers) {
            EXPECT_EQ(rider->state, CanoeCustomer::State::SLIDING);
            const eng::Object* seat = rider->object().parent();
            EXPECT_TRUE(seat == canoe->sitPosition1.get() || seat == canoe->sitPosition2.get());
        }
    EXPECT_EQ(r.pile->oldMoney, c.riders * r.manager->reward);
}

// Too few tickets for anyone, one rider with 4 left over, exactly two riders, and more tickets
// than the seats can use.
INSTANTIATE_TEST_SUITE_P(Tickets, RiverBoarding,
                         ::testing::Values(CanoeCase{4, 0, 4}, CanoeCase{9, 1, 4}, CanoeCase{10, 2, 0},
                                           CanoeCase{23, 2, 13}),
                         [](const ::testing::TestParamInfo<CanoeCase>& i) {
                             return std::to_string(i.param.tickets) + "Tickets";
                         });

TEST(River, RidersGoRoundAndLandAtTheLandingThenWalkOff) {
    River r;
    ASSERT_TRUE(r.load(10));
    ASSERT_TRUE(r.s().runUntil([&] { return r.riders() > 0; }, 80)) << "nobody boarded";
    fp::CanoeManager* canoe = nullptr;
    for (auto* c : r.canoes)
        if (c->Riders() > 0) canoe = c;
    ASSERT_NE(canoe, nullptr);
    // Taken while the rider is aboard, since the canoe's list is empty once it has landed.
    CanoeCustomer* rider = canoe->customers.front().get();
    const eng::Vec3 boardedAt = canoe->object().position();
    r.s().runTo(r.s().clock() + 4);
    EXPECT_GT(glm::length(canoe->object().position() - boardedAt), 4.0f) << "the canoe carries its rider on";
    EXPECT_LT(glm::length(rider->object().position() - canoe->object().position()), 1.5f);
    ASSERT_TRUE(r.s().runUntil([&] { return canoe->Riders() == 0; }, r.s().clock() + 30)) << "never landed";
    // Gives the rider time to be set down and start off, yet it must still be within 1 unit of the
    // landing, so a longer wait would break the distance check.
    r.s().runTo(r.s().clock() + 0.3);
    EXPECT_EQ(rider->object().parent(), nullptr);
    EXPECT_EQ(rider->state, CanoeCustomer::State::GOINGOUTSIDE);
    EXPECT_LT(glm::length(rider->object().position() - r.manager->poolExitPos->position()), 1.0f);
    ASSERT_TRUE(r.s().runUntil([&] { return !rider->object().activeSelf(); }, r.s().clock() + 30))
        << "the rider walks out and goes back to the pool";
}

TEST(River, ACanoeArrivingWhileTheHeadStillWalksTakesNobodyAndNoTickets) {
    River r;
    ASSERT_TRUE(r.load(10));
    // Keeps the clip from boarding anyone by itself, so the call below is the only attempt.
    r.holdCanoes(true);
    ASSERT_TRUE(r.s().runUntil(
        [&] {
            // Stops as soon as there is a head that is not yet at its place; an empty line would
            // prove nothing.
            return !r.manager->customersInLine.empty() &&
                   r.manager->customersInLine.front()->state != CanoeCustomer::State::WAITSLIDE;
        },
        60));
    r.canoes.front()->AddCustomer();  // what the clip calls at the boarding point
    EXPECT_EQ(r.riders(), 0);
    EXPECT_EQ(r.stand->TicketCount(), 10);
    EXPECT_EQ(r.manager->boardings, 0);
}

TEST(River, CanoesAreSpreadAlongTheLoop) {
    River r;
    // With no tickets nobody can board, so only the canoes' places on the clip matter.
    ASSERT_TRUE(r.load(0));
    ASSERT_EQ(r.canoes.size(), 3u);
    for (auto* c : r.canoes) EXPECT_EQ(c->anim->currentState(), "Canoe");
    // The difference is not wrapped round the loop, so it also fixes the order: each canoe is a
    // third ahead of the one before it in the list.
    EXPECT_NEAR(r.canoes[1]->anim->normalizedTime() - r.canoes[0]->anim->normalizedTime(), 1.0f / 3, 0.02f);
    EXPECT_NEAR(r.canoes[2]->anim->normalizedTime() - r.canoes[1]->anim->normalizedTime(), 1.0f / 3, 0.02f);
}

TEST(River, TheStateDumpListsTheRiverAndThePoolCarsWithLinesRidersAndPiles) {
    River r;
    ASSERT_TRUE(r.load(10));
    ASSERT_TRUE(r.s().runUntil([&] { return r.riders() == 2; }, 80));
    r.s().runTo(r.s().clock() + 0.5);  // the pay lands on the pile
    const nlohmann::json all = app::StateDump::snapshot(r.s().engine())["attractions"];
    nlohmann::json river, cars;
    // Entries are picked by kind, so their order in the dump does not matter. One that is absent
    // stays a null value and fails the is_object() check, which prints the whole list.
    for (const auto& a : all) {
        if (a["kind"] == "river") river = a;
        if (a["kind"] == "poolcars") cars = a;
    }
    ASSERT_TRUE(river.is_object() && cars.is_object()) << all.dump();
    EXPECT_EQ(river["name"], "River");
    EXPECT_EQ(river["active"], true);
    EXPECT_EQ(river["riding"], 2);
    EXPECT_EQ(river["boardings"], 2);
    EXPECT_EQ(river["waiting"], static_cast<int>(r.manager->customersInLine.size()));
    // Two riders have paid, and the pile must show the sum of both rewards.
    EXPECT_EQ(river["pile"], 2 * r.manager->reward);
    EXPECT_EQ(cars["name"], "PoolCars");
    EXPECT_EQ(cars["active"], true);
}

}  // namespace
