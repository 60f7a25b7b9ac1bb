// The dolphin pool in a shipped amusement level, headless: ten customers come when the park opens,
// the head waits at the boarding spot while dolphins pass empty below 5 tickets, each boarding takes
// 5 tickets, pays the reward onto the pile and brings one more customer, and riders get off at the
// loop's exit and leave.
#include <gtest/gtest.h>

#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "attractions/dolphinpool/DolphinController.h"
#include "attractions/dolphinpool/DolphinPoolConsumer.h"
#include "attractions/dolphinpool/DolphinPoolController.h"
#include "engine/Animator.h"
#include "tests/attractions/WhirlwindPark.h"

namespace {

using whirltest::Park;
using St = fp::DolphinPoolConsumer::state;

// Looks up the three parts of the attraction by object name. A part that isn't found stays null
// and the other methods dereference without checking, so each test asserts ok() first.
struct Pool {
    fp::DolphinPoolController* pool = nullptr;
    fp::TicketControlPoint* stand = nullptr;
    fp::AmusementParkMoneyZone* pile = nullptr;
    explicit Pool(Park& p) {
        pool = p.named<fp::DolphinPoolController>("DolphinPool");
        stand = p.named<fp::TicketControlPoint>("DolphinPoolStand");
        pile = p.named<fp::AmusementParkMoneyZone>("DolphinPoolMoney");
    }
    bool ok() const { return pool && stand && pile && !pool->dolphins.empty(); }
    fp::DolphinPoolConsumer* head() const {
        return pool->customersInLine.empty() ? nullptr : pool->customersInLine.front().get();
    }
    int riding() const {
        int n = 0;
        for (const auto& d : pool->dolphins) n += d->customer ? 1 : 0;
        return n;
    }
    // Seconds between two dolphins passing the same point of the loop.
    double passGap() const {
        // Takes the dolphins as evenly spread over one swim clip: a 12 second clip with 4 dolphins
        // would give a pass every 3 seconds. Without the clip the gap is 0.
        const eng::AnimationClip* clip = pool->dolphins.front()->anim->findClip(fp::DolphinController::kSwimState);
        return clip ? clip->length / static_cast<double>(pool->dolphins.size()) : 0;
    }
};

// Customers on their way to or in the line (not riding, not leaving).
int coming(Park& p) {
    int n = 0;
    for (fp::DolphinPoolConsumer* c : p.active<fp::DolphinPoolConsumer>())
        n += c->ConsumerState != St::SLIDING && c->ConsumerState != St::GOINGOUTSIDE;
    return n;
}

}  // namespace

// Starts one ticket short of the price, so the player's delivery is what makes boarding possible.
TEST(DolphinPool, DolphinsPassEmptyBelowFiveTicketsAndTheFirstPassAfterTheFifthBoards) {
    Park p({.dolphinTickets = 4});
    ASSERT_TRUE(p.loaded);
    Pool pool(p);
    ASSERT_TRUE(pool.ok());
    ASSERT_TRUE(p.runFor(30, [&] { return pool.head() && pool.head()->ConsumerState == St::WAITSLIDE; }));
    fp::DolphinPoolConsumer* head = pool.head();
    p.runFor(3 * pool.passGap());
    EXPECT_EQ(pool.riding(), 0) << "three dolphins passed the spot with only 4 tickets there";
    EXPECT_EQ(pool.head(), head);
    EXPECT_EQ(head->ConsumerState, St::WAITSLIDE);
    EXPECT_EQ(pool.stand->TicketCount(), 4);

    ASSERT_TRUE(p.carryTicketsTo("DolphinPoolStandZone"));
    // Boarding takes the tickets away again, so the count alone could miss the moment; a head
    // already sliding also ends the wait.
    ASSERT_TRUE(p.runFor(10, [&] { return pool.stand->TicketCount() >= 5 || head->ConsumerState == St::SLIDING; }));
    const double fifth = p.now();
    // The worst case is a dolphin that went by just before the fifth ticket, which leaves one
    // whole gap to wait; 0.1 allows for frame steps.
    ASSERT_TRUE(p.runFor(pool.passGap() + 0.1, [&] { return head->ConsumerState == St::SLIDING; }))
        << "the next dolphin to pass takes the head";
    EXPECT_LE(p.now() - fifth, pool.passGap() + 0.1);
}

TEST(DolphinPool, TenCustomersComeAndEachBoardingTakesFiveTicketsPaysAndBringsOneMore) {
    Park p({.dolphinTickets = 50});
    ASSERT_TRUE(p.loaded);
    Pool pool(p);
    ASSERT_TRUE(pool.ok());
    p.runFor(10.1);
    EXPECT_EQ(coming(p), 10) << "ten arrive within 5 to 10 seconds (and one more per boarding since)";

    int boardings = 0;
    // Each dolphin's customer as of the previous frame. A boarding is a non-null customer that
    // differs from it, so a long ride counts once. Starting from null also counts riders already
    // seated when the hook is set, whose tickets are missing from the 50 as well.
    std::vector<const fp::DolphinPoolConsumer*> seen(pool.pool->dolphins.size(), nullptr);
    p.s.onFrame = [&] {
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const fp::DolphinPoolConsumer* c = pool.pool->dolphins[i]->customer.get();
            if (c && c != seen[i]) ++boardings;
            seen[i] = c;
        }
        // A boarding customer drops out of this count as its state turns to SLIDING, so the
        // replacement has to appear by the same frame's check.
        EXPECT_EQ(coming(p), 10) << "one more customer for every boarding";
    };
    p.runFor(30);
    // The hook captures locals by reference and the park outlives them, so it must not stay set.
    p.s.onFrame = nullptr;
    ASSERT_GE(boardings, 3);
    p.runFor(1);  // the tickets in flight land, the last pickups reach the pile
    // With 3 boardings, for example, 35 tickets are left and the pile holds three rewards.
    EXPECT_EQ(pool.stand->TicketCount(), 50 - 5 * boardings);
    EXPECT_EQ(pool.pile->oldMoney, boardings * pool.pool->reward);
}

TEST(DolphinPool, ARiderGetsOffAtTheLoopsExitAndLeavesTheArea) {
    // Five tickets pay for exactly one boarding, so one rider and one reward are expected at the
    // end.
    Park p({.dolphinTickets = 5});
    ASSERT_TRUE(p.loaded);
    Pool pool(p);
    ASSERT_TRUE(pool.ok());
    fp::DolphinController* dolphin = nullptr;
    ASSERT_TRUE(p.runFor(40, [&] {
        for (const auto& d : pool.pool->dolphins)
            if (d->customer) dolphin = d.get();
        return dolphin != nullptr;
    }));
    // Kept now because the dolphin's own reference is empty once the rider gets off.
    fp::DolphinPoolConsumer* rider = dolphin->customer.get();
    p.runFor(0.6);
    EXPECT_TRUE(rider->object().isChildOf(dolphin->swimPos.get())) << "it rides on the seat";
    EXPECT_LT(glm::length(rider->object().localPosition()), 0.01f);

    ASSERT_TRUE(p.runFor(10, [&] { return !dolphin->customer; }));
    EXPECT_EQ(rider->object().parent(), nullptr);
    ASSERT_TRUE(p.runFor(1, [&] { return rider->ConsumerState == St::GOINGOUTSIDE; }));
    EXPECT_LT(glm::length(rider->object().position() - pool.pool->poolExitPos->position()), 0.6f);
    ASSERT_TRUE(p.runFor(30, [&] { return !rider->object().activeInHierarchy(); }));
    EXPECT_EQ(pool.riding(), 0);
    EXPECT_EQ(pool.pile->oldMoney, pool.pool->reward);
}
