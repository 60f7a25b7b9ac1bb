// The whirlwind in a shipped amusement level, headless: its customers come with the park, the head
// of the queue pays 5 tickets at READY, departures are at least 2 s apart over two slides, and
// riders slide down, pay their reward onto the pile and leave.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/headless/StateDump.h"
#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/whirlwind/WhirlwindConsumer.h"
#include "attractions/whirlwind/WhirlwindConsumerManager.h"
#include "attractions/whirlwind/WhirlwindController.h"
#include "attractions/whirlwind/WhirlwindManager.h"
#include "engine/NavAgent.h"
#include "frame/GameManager.h"
#include "progression/BuyParkScript.h"
#include "tests/attractions/WhirlwindPark.h"

namespace {

using whirltest::Park;
using State = fp::WhirlwindConsumer::State;

// Looks the ride's three parts up by object name, so a renamed or missing object leaves a null
// pointer and ok() turns false. The pointers are raw and belong to the park's world, so a Ride
// must not be used after its Park is gone.
struct Ride {
    fp::WhirlwindManager* manager = nullptr;
    fp::TicketControlPoint* stand = nullptr;
    fp::AmusementParkMoneyZone* pile = nullptr;
    explicit Ride(Park& p) {
        manager = p.named<fp::WhirlwindManager>("Whirlwind");
        stand = p.named<fp::TicketControlPoint>("WhirlwindStand");
        pile = p.named<fp::AmusementParkMoneyZone>("WhirlwindMoney");
    }
    bool ok() const { return manager && stand && pile; }
    // Reads the queue's front anew at each call and gives null when nobody waits. Once the front
    // customer leaves, the next call returns a different one, so a test that follows one customer
    // keeps the pointer.
    fp::WhirlwindConsumer* head() const {
        return manager->consumers.empty() ? nullptr : manager->consumers.front().get();
    }
};

int riders(Park& p, State st) {
    int n = 0;
    for (fp::WhirlwindConsumer* c : p.active<fp::WhirlwindConsumer>()) n += c->consumerState == st;
    return n;
}

}  // namespace

TEST(Whirlwind, CustomersArriveOnlyOnceTheParkOpens) {
    // Twenty tickets wait from the start, so a lack of tickets cannot be why nobody comes while
    // the park is closed.
    Park p({.parkOpen = false, .whirlwindTickets = 20});
    ASSERT_TRUE(p.loaded);
    Ride ride(p);
    ASSERT_TRUE(ride.ok());
    p.runFor(30);
    EXPECT_FALSE(ride.manager->enabled());
    EXPECT_TRUE(p.active<fp::WhirlwindConsumer>().empty()) << "no ride customers in a closed park";
    EXPECT_EQ(ride.stand->TicketCount(), 20);

    auto* zone = p.named<fp::BuyParkScript>("BuyPark");
    ASSERT_TRUE(zone);
    // Calls the zone's action directly, which spares the test from having the player earn and
    // bring the money.
    zone->Result();
    ASSERT_TRUE(p.runFor(20, [&] { return ride.stand->TicketCount() < 20; }))
        << "a customer comes, queues and pays once the park is open";
    EXPECT_TRUE(ride.manager->enabled());
    // The wait above ends on the first frame the count is below 20, so exactly one payment shows:
    // 20 - 5 = 15.
    EXPECT_EQ(ride.stand->TicketCount(), 15);
}

TEST(Whirlwind, TheHeadWaitsAtReadyUntilTheFifthTicketThenPaysAtOnce) {
    // Four tickets are one short of the price of 5.
    Park p({.whirlwindTickets = 4});
    ASSERT_TRUE(p.loaded);
    Ride ride(p);
    ASSERT_TRUE(ride.ok());
    // head() is null until the first customer queues, so it is tested before its state is read.
    ASSERT_TRUE(p.runFor(30, [&] { return ride.head() && ride.head()->consumerState == State::READY; }));
    fp::WhirlwindConsumer* head = ride.head();
    p.runFor(5);
    EXPECT_EQ(ride.head(), head);
    EXPECT_EQ(head->consumerState, State::READY);
    EXPECT_FALSE(head->hasTicket);
    EXPECT_EQ(ride.stand->TicketCount(), 4);
    EXPECT_EQ(ride.pile->oldMoney, 0);

    // The player brings more; the head pays on the frame the fifth lands.
    fp::PlayerInventory* inv = p.player();
    ASSERT_TRUE(inv);
    ASSERT_TRUE(p.walkTo("TicketArea"));
    // Three carried tickets are more than enough: 4 on the stand plus the first to land makes 5.
    ASSERT_TRUE(p.runFor(2, [&] { return inv->tickets.size() >= 3; }));
    bool paidOnTime = false;
    int framesWaitingOnFive = 0;
    // Set before the walk starts, because tickets can land while the player is still moving into
    // the zone.
    p.s.onFrame = [&] {
        // A ticket lands after the customers' frame step: the head pays on the next frame.
        const bool paid = head->hasTicket || head->consumerState != State::READY;
        if (!paid && ride.stand->TicketCount() >= 5) {
            // The count is never reset. The first unpaid frame with five tickets makes it 1, which
            // passes; a second makes it 2 and fails.
            EXPECT_LE(++framesWaitingOnFive, 1);
        }
        // Records only that the payment happened; the count above checks its timing.
        if (paid) paidOnTime = true;
    };
    ASSERT_TRUE(p.walkTo("WhirlwindStandZone", 30));
    ASSERT_TRUE(p.runFor(5, [&] { return paidOnTime; }));
    // The hook refers to locals of this test, so it is removed once they have served.
    p.s.onFrame = nullptr;
    ASSERT_TRUE(p.runFor(2, [&] { return ride.pile->oldMoney == ride.manager->reward; }))
        << "the reward goes onto the pile, one pickup a frame";
}

TEST(Whirlwind, TwoFreeSlidesReleaseOneCustomerPer2SecondsAndEveryRiderPays) {
    // Fifty tickets pay for ten customers at 5 each, which leaves more than the six departures
    // asked for below.
    Park p({.whirlwindTickets = 50});
    ASSERT_TRUE(p.loaded);
    Ride ride(p);
    ASSERT_TRUE(ride.ok());
    ASSERT_EQ(ride.manager->slides.size(), 2u);

    // A departure is a customer leaving the queue for a slide: the gate shuts. Whether another slide
    // stood free at that moment is noted: then only the gate held the next customer back.
    std::vector<double> departures;
    int withASlideToSpare = 0;
    // Starts from the gate's present state, so a gate that is already shut is not taken for a
    // departure on the first frame.
    bool gateWasOpen = ride.manager->canSlide;
    p.s.onFrame = [&] {
        // Only the change from open to shut counts, so a gate that stays shut for many frames adds
        // one departure.
        if (gateWasOpen && !ride.manager->canSlide) {
            departures.push_back(p.now());
            withASlideToSpare += ride.manager->FreeSlide() != nullptr;
        }
        // Stored after the comparison; any earlier and the change could never be seen.
        gateWasOpen = ride.manager->canSlide;
    };
    p.runFor(40);
    p.s.onFrame = nullptr;
    // Six departures give at least five gaps, so the loop below cannot pass by having nothing to
    // compare.
    ASSERT_GE(departures.size(), 6u);
    for (std::size_t i = 1; i < departures.size(); ++i)
        EXPECT_GE(departures[i] - departures[i - 1], fp::WhirlwindManager::kDepartureGap - 1e-6)
            << "departures " << i - 1 << " and " << i;
    EXPECT_EQ(withASlideToSpare, static_cast<int>(departures.size())) << "the second slide stood free every time";

    // Each departure paid 5 tickets before it left, and the ride put its reward on the pile.
    const int paid = (50 - ride.stand->TicketCount()) / 5;
    // The division above drops any remainder, so this check makes it exact: 15 tickets left means
    // 35 spent and 7 payments, while 17 left would also give 6 but fail here.
    EXPECT_EQ(ride.stand->TicketCount() % 5, 0);
    // Customers pay before they leave, so payments never trail departures: with 7 departures, 7 or
    // 8 payments are accepted.
    EXPECT_GE(paid, static_cast<int>(departures.size()));
    EXPECT_LE(paid, static_cast<int>(departures.size()) + 1) << "at most the head has paid and not left yet";
    // Rewards reach the pile one pickup a frame, so the last one gets a second to finish before
    // the sum is compared.
    p.runFor(1);
    EXPECT_EQ(ride.pile->oldMoney, paid * ride.manager->reward);
}

TEST(Whirlwind, ARiderSlidesDownTheWholePathAndLeavesThroughTheExit) {
    // Five tickets pay for a single ride, so the pile must end at exactly one reward.
    Park p({.whirlwindTickets = 5});
    ASSERT_TRUE(p.loaded);
    Ride ride(p);
    ASSERT_TRUE(ride.ok());
    fp::WhirlwindConsumer* rider = nullptr;
    ASSERT_TRUE(p.runFor(30, [&] {
        for (fp::WhirlwindConsumer* c : p.active<fp::WhirlwindConsumer>())
            if (c->consumerState == State::SLIDING) rider = c;
        return rider != nullptr;
    }));
    const fp::WhirlwindController* slide = rider->slide.get();
    ASSERT_TRUE(slide);
    EXPECT_TRUE(slide->isEmpty) << "the slide is free again once its rider jumped";
    // Navigation is off during the slide and must be on again by GOINGOUTSIDE, which is checked
    // further down, for the walk to the exit.
    EXPECT_FALSE(rider->agent->enabled());

    // It comes down to the path's last point, cheers, then walks off and is gone at the exit.
    const eng::Vec3 end = slide->slidePos.back()->position();
    // Holds the smallest distance to the path's end, not a height. It starts large so that the
    // first measured distance replaces it.
    float lowest = 100;
    ASSERT_TRUE(p.runFor(20, [&] {
        // Measured before the state is checked, so the frame on which the rider turns to
        // GOINGOUTSIDE is included.
        lowest = std::min(lowest, glm::length(rider->object().position() - end));
        return rider->consumerState == State::GOINGOUTSIDE;
    }));
    EXPECT_LT(lowest, 0.1f);
    EXPECT_TRUE(rider->agent->enabled());
    ASSERT_TRUE(p.runFor(30, [&] { return !rider->object().activeInHierarchy(); }));
    EXPECT_EQ(riders(p, State::SLIDING), 0);
    EXPECT_EQ(ride.pile->oldMoney, ride.manager->reward);
}

TEST(Whirlwind, NoCustomerIsSpawnedOrQueuedOnceTheLevelIsFinished) {
    Park p({.whirlwindTickets = 50});
    ASSERT_TRUE(p.loaded);
    Ride ride(p);
    ASSERT_TRUE(ride.ok());
    ASSERT_TRUE(p.runFor(20, [&] { return ride.manager->consumers.size() >= 3; }));
    auto* feeder = p.named<fp::WhirlwindConsumerManager>("Whirlwind");
    ASSERT_TRUE(feeder && fp::GameManager::gm);
    fp::GameManager::gm->isFinish = true;  // as the level zone leaves it during the victory ride
    // Taken after the flag is set and before another frame runs, so whatever is added later was
    // added in a finished level.
    const std::size_t known = feeder->whirlwindConsumers.size();
    std::size_t queued = ride.manager->consumers.size();
    p.s.onFrame = [&] {
        EXPECT_LE(ride.manager->consumers.size(), queued) << "nobody joins the queue";
        // The limit follows the queue down. If it goes from 3 to 2, a return to 3 fails, though it
        // would pass against the starting size.
        queued = ride.manager->consumers.size();
    };
    p.runFor(10);
    p.s.onFrame = nullptr;
    EXPECT_EQ(feeder->whirlwindConsumers.size(), known);
    EXPECT_EQ(riders(p, State::MOVE), 0);
}

TEST(Whirlwind, TheStateDumpListsBothRidesWithTheirQueuesRidersAndPiles) {
    Park p({.whirlwindTickets = 50, .dolphinTickets = 50});
    ASSERT_TRUE(p.loaded);
    p.runFor(20);
    // No frame runs between this snapshot and the checks, so its numbers can be compared exactly
    // with the live ride.
    const nlohmann::json all = app::StateDump::snapshot(p.s.engine())["attractions"];
    auto kind = [&](const std::string& k) {
        for (const auto& a : all)
            if (a["kind"] == k) return a;
        // A kind that is not listed gives a null value, which fails the is_object checks and
        // prints the whole list.
        return nlohmann::json();
    };
    const nlohmann::json whirl = kind("whirlwind"), dolphins = kind("dolphinpool");
    ASSERT_TRUE(whirl.is_object()) << all.dump();
    ASSERT_TRUE(dolphins.is_object()) << all.dump();
    Ride ride(p);
    EXPECT_EQ(whirl["name"], "Whirlwind");
    EXPECT_EQ(whirl["open"], true);
    EXPECT_EQ(whirl["waiting"], ride.manager->consumers.size());
    EXPECT_EQ(whirl["pile"], ride.pile->currentMoney);
    EXPECT_EQ(whirl["riding"], riders(p, State::SLIDING));
    EXPECT_EQ(dolphins["name"], "DolphinPool");
    EXPECT_EQ(dolphins["open"], true);
    EXPECT_GT(dolphins["waiting"].get<int>(), 0);
    EXPECT_GT(dolphins["pile"].get<int>(), 0);
}
