// The pool cars in the shipped amusement level, headless: customers line up, board at 5 tickets a
// ride, the car bumps round the walled pool at a constant speed and comes back, the rider pays onto
// the ride's pile and walks off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/poolcar/PoolCarConsumer.h"
#include "attractions/poolcar/PoolCarController.h"
#include "attractions/poolcar/PoolCarMainManager.h"
#include "engine/Rigidbody.h"
#include "tests/attractions/AmusementRideSession.h"

namespace {

using fp::PoolCarConsumer;
using ridetest::RidePark;

// Loads the park and keeps raw pointers to its ride parts. The pointers are null until load()
// returns true and belong to the scene inside park, so they are good only as long as this fixture
// lives.
struct Ride {
    RidePark park;
    fp::PoolCarMainManager* manager = nullptr;
    fp::TicketControlPoint* stand = nullptr;
    fp::AmusementParkMoneyZone* pile = nullptr;

    // The && chain tests the pointers before it calls manager->enabled(), so a missing object
    // gives false and not a crash. A ride that is present but not started fails the load too.
    bool load(int tickets) {
        if (!park.load(ridetest::kPoolCarsStand, tickets)) return false;
        manager = park.component<fp::PoolCarMainManager>("PoolCars");
        stand = park.component<fp::TicketControlPoint>("PoolCarsStand");
        pile = park.component<fp::AmusementParkMoneyZone>("PoolCarsMoney");
        return manager && stand && pile && manager->enabled();
    }
    scenario::ParkSession& s() { return park.s; }
    // A customer leaves the line when it boards, so a later call may return somebody else. A test
    // that follows one customer has to keep the pointer.
    PoolCarConsumer* head() { return manager->customersInLine.empty() ? nullptr : manager->customersInLine.front().get(); }
    // The head stands at the boarding point.
    bool headAtBoarding() {
        // Both tests are needed: the state alone would accept a head that is still far from the
        // boarding point.
        PoolCarConsumer* h = head();
        if (!h || h->state != PoolCarConsumer::State::GOINGTOENTERZONE) return false;
        return glm::length(h->object().position() - manager->poolEnterPos->position()) < 1.2f;
    }
    // The first occupied car, or null. A car stops being empty before it starts to slide, so
    // callers that need it moving also wait for isSliding.
    fp::PoolCarController* carRiding() {
        for (const auto& c : manager->cars)
            if (c && !c->isEmpty) return c.get();
        return nullptr;
    }
};

// One row of the table; left is tickets minus 5 per boarding, as in 12 - 2 * 5 = 2.
struct BoardingCase {
    int tickets;
    int boardings;   // within the time a waiting head gets to board twice over
    int left;
};

class PoolCarBoarding : public ::testing::TestWithParam<BoardingCase> {};

TEST_P(PoolCarBoarding, TheHeadBoardsOnlyWhileTheStandHoldsFiveTickets) {
    const BoardingCase c = GetParam();
    Ride r;
    ASSERT_TRUE(r.load(c.tickets));
    EXPECT_EQ(r.stand->TicketCount(), c.tickets);
    // With enough tickets the head may board before it is ever seen standing at the point, so a
    // boarding ends the wait as well. The limit is a time on the session clock, not a duration.
    ASSERT_TRUE(r.s().runUntil([&] { return r.headAtBoarding() || r.manager->boardings > 0; }, 40))
        << "the first customer never reached the boarding point";
    // Long enough for the head to board, walk the next one up and board it too.
    r.s().runTo(r.s().clock() + 12);
    EXPECT_EQ(r.manager->boardings, c.boardings);
    EXPECT_EQ(r.stand->TicketCount(), c.left);
    // Only the case without a boarding still has its first head in line to look at.
    if (c.boardings == 0) {
        EXPECT_TRUE(r.headAtBoarding()) << "the head waits at the boarding point";
        EXPECT_EQ(r.carRiding(), nullptr);
    }
}

// One ticket short of a ride, exactly one ride, and two rides with a remainder that must not buy a
// third.
INSTANTIATE_TEST_SUITE_P(Tickets, PoolCarBoarding,
                         ::testing::Values(BoardingCase{4, 0, 4}, BoardingCase{5, 1, 0}, BoardingCase{12, 2, 2}),
                         [](const ::testing::TestParamInfo<BoardingCase>& i) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, so each row needs its own ticket count.
                             return std::to_string(i.param.tickets) + "Tickets";
                         });

TEST(PoolCar, ARideCruisesAtOneSpeedThroughItsBumpsComesBackAndThePassengerPaysAndLeaves) {
    Ride r;
    // Five tickets pay for one ride, so just one car can be out and carRiding() can mean no other.
    ASSERT_TRUE(r.load(5));
    ASSERT_TRUE(r.s().runUntil([&] { return r.carRiding() != nullptr; }, 50)) << "nobody boarded";
    fp::PoolCarController* car = r.carRiding();
    PoolCarConsumer* rider = nullptr;
    ASSERT_TRUE(r.s().runUntil([&] { return car->isSliding; }, r.s().clock() + 5));
    // The rider is no longer in the line, so it is found by its parent, the car it sits in.
    for (auto* c : r.park.all<PoolCarConsumer>())
        if (c->object().parent() == &car->object()) rider = c;
    ASSERT_NE(rider, nullptr) << "the rider sits in the car";
    EXPECT_EQ(rider->state, PoolCarConsumer::State::SLIDING);
    EXPECT_EQ(r.manager->IndexOf(rider), -1) << "it left the line";
    EXPECT_EQ(r.stand->TicketCount(), 0);

    const eng::Vec3 start = car->startPos;
    const float cruise = car->CruiseSpeed();
    const int bumpsBefore = car->bumps;
    auto* body = car->object().get<eng::Rigidbody>();
    // Counts the frames of the slide. The cap of 400 ends a ride that would never stop, and the
    // count of about 300 below then fails.
    int frames = 0;
    // Every frame of the ride, the very first after the push included: moving at the cruise, inside
    // the pool (x -7..4.5, z -5.5..5.5 around the ride's spot at (-18, 0, 90)).
    while (car->isSliding && !body->isKinematic && frames < 400) {
        const eng::Vec3 v = body->velocity();
        const eng::Vec3 p = car->object().position();
        // Stops the test at the first bad frame instead of reporting hundreds more after it.
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.z) && std::isfinite(p.x) && std::isfinite(p.z))
            << "frame " << frames;
        EXPECT_NEAR(glm::length(eng::Vec3(v.x, 0, v.z)), cruise, 1e-3f) << "frame " << frames;
        // With the 0.1 margin the car must stay within x -25.1 to -13.4 and z 84.4 to 95.6.
        EXPECT_GT(p.x, -18 - 7.0f - 0.1f);
        EXPECT_LT(p.x, -18 + 4.5f + 0.1f);
        EXPECT_GT(p.z, 90 - 5.5f - 0.1f);
        EXPECT_LT(p.z, 90 + 5.5f + 0.1f);
        r.s().frame();
        ++frames;
    }
    // 5 s at 60 frames a second are 300 frames; the 3 allow for the frames at either end.
    EXPECT_NEAR(frames, 300, 3) << "5 s of bumping around";
    EXPECT_GT(car->bumps, bumpsBefore) << "20 units of cruising in an 11-unit pool meet a wall";

    ASSERT_TRUE(r.s().runUntil([&] { return car->isEmpty; }, r.s().clock() + 10));
    EXPECT_LT(glm::length(car->object().position() - start), 1e-3f) << "back at its dock";
    EXPECT_EQ(rider->object().parent(), nullptr);
    EXPECT_EQ(rider->state, PoolCarConsumer::State::GOINGOUTSIDE);
    EXPECT_EQ(r.pile->PileValue(), r.manager->reward) << "the ride's pay is on its pile";
    ASSERT_TRUE(r.s().runUntil([&] { return !rider->object().activeSelf(); }, r.s().clock() + 30))
        << "the rider walks out and goes back to the pool";
}

TEST(PoolCar, WithEveryCarOutTheHeadWaitsForTheFirstOneBack) {
    Ride r;
    // Fifty tickets pay for ten rides, so the three cars are what runs out, not the stand.
    ASSERT_TRUE(r.load(50));
    auto allOut = [&] {
        for (const auto& c : r.manager->cars)
            if (c->isEmpty) return false;
        return true;
    };
    // Must come before the wait: with no cars at all allOut() would be true at once.
    ASSERT_EQ(r.manager->cars.size(), 3u);
    ASSERT_TRUE(r.s().runUntil(allOut, 90)) << "three riders never were out at once";
    const int left = r.stand->TicketCount();
    EXPECT_EQ(left, 50 - 3 * 5);
    int waited = 0;
    // At most 1800 frames, 30 s of play. Each pass checks that no tickets go while no car is free.
    while (allOut() && waited < 60 * 30) {
        EXPECT_EQ(r.stand->TicketCount(), left);
        if (PoolCarConsumer* h = r.head()) {
            EXPECT_FALSE(h->havingTicket);
        }
        r.s().frame();
        ++waited;
    }
    // Tells a car that came back from a loop that merely ran into its cap.
    ASSERT_FALSE(allOut());
    EXPECT_GT(waited, 0);
    fp::PoolCarController* back = nullptr;
    for (const auto& c : r.manager->cars)
        if (c->isEmpty) back = c.get();
    // Follows the very car that returned; its next rider takes the count from 35 to 30.
    ASSERT_TRUE(r.s().runUntil([&] { return !back->isEmpty; }, r.s().clock() + 20)) << "the car came back and went out again";
    EXPECT_EQ(r.stand->TicketCount(), left - 5);
}

TEST(PoolCar, AStandstillKeepsTheLastDirectionInsteadOfLosingTheCar) {
    Ride r;
    ASSERT_TRUE(r.load(5));
    ASSERT_TRUE(r.s().runUntil([&] { fp::PoolCarController* c = r.carRiding(); return c && c->isSliding; }, 60));
    fp::PoolCarController* car = r.carRiding();
    auto* body = car->object().get<eng::Rigidbody>();
    r.s().frame();
    // Copied before the car is stopped, since Cruise() could change the car's own direction.
    const eng::Vec3 heading = car->direction;
    // A head-on contact takes all of the speed: the car must go on along its last direction.
    body->setVelocity(eng::Vec3(0));
    // Called directly, with no frame in between, so the velocity read next is what Cruise() made
    // of a standstill. Normalizing the zero velocity would give NaN, which the finite check
    // catches.
    car->Cruise();
    const eng::Vec3 v = body->velocity();
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
    EXPECT_NEAR(glm::length(v), car->CruiseSpeed(), 1e-4f);
    EXPECT_NEAR(glm::dot(glm::normalize(v), heading), 1.0f, 1e-4f);
    r.s().frame();
    EXPECT_TRUE(std::isfinite(car->object().position().x));
}

TEST(PoolCar, ASecondBoardingRequestWhileBoardingIsIgnored) {
    Ride r;
    // Enough for two rides, so charging the same customer twice would show as 0 left instead of 5.
    ASSERT_TRUE(r.load(10));
    ASSERT_TRUE(r.s().runUntil([&] { return r.head() && r.head()->havingTicket; }, 50));
    PoolCarConsumer* h = r.head();
    EXPECT_EQ(r.stand->TicketCount(), 5);
    r.manager->GetOnBoat(*h);
    r.manager->GetOnBoat(*h);
    // Long enough for the boarding and its pay, but short of the next customer's boarding, which
    // the 5 tickets left would allow.
    r.s().runTo(r.s().clock() + 1.5);
    EXPECT_EQ(r.manager->boardings, 1);
    EXPECT_EQ(r.stand->TicketCount(), 5) << "the same customer took its 5 tickets once";
    EXPECT_EQ(r.pile->oldMoney, r.manager->reward);
}

TEST(PoolCar, TheParkZoneStartsTheRideAndNoCustomerComesBefore) {
    // Uses the park directly, because Ride::load() fails while the manager is disabled, and that
    // is the state wanted here.
    RidePark park;
    ASSERT_TRUE(park.s.ok());
    park.s.prefs().setInt("PlayerLevel", 2);
    ASSERT_TRUE(park.s.runUntil([&] { return park.s.sceneName() == ridetest::kLevel; }, 10));
    park.s.runTo(park.s.clock() + 5);
    auto* manager = park.component<fp::PoolCarMainManager>("PoolCars");
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->enabled());
    int shown = 0;
    // Customers may exist while hidden, so the count goes by visibility and not by number of
    // objects.
    for (auto* c : park.all<PoolCarConsumer>()) shown += c->object().activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(shown, 0);
}

}  // namespace
