/*
 * Drives customers through the slide-and-pay cycle and checks what they leave behind in the slide,
 * group, register and saved prefs. Each test builds its own CustomerRig, so no state carries over
 * between tests. A customer's progress is read from its mission state: WAIT, then LAST and
 * SLIDING, then GOINGTOREGISTER and FINISH. Wishes sit in a task list shared by the slide and its
 * group, and a search over the slide's stacked objects matches them to floats. Time passes only
 * through run and runUntil, so tests that skip the ride set state and queue membership by hand
 * before running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CustomerRig.h"
#include "engine/ParticleEffect.h"
#include "frame/Keys.h"

namespace {

using fp::BotTask;
using fp::Consumer;
using fp::Mission;
using fp::Types;
using fptest::CustomerRig;
using State = Mission::State;

// Beside the slide top, where a group waits.
const eng::Vec3 kBesideTop{-2, 0, 4};

TEST(Consumer, TakesItsFloatRidesDownQueuesAndPaysOnceThePlayerIsNearThenLeaves) {
    CustomerRig rig;
    Consumer& c = rig.customer(kBesideTop, 0.75f);
    rig.groupAtSlide({BotTask{Types::SINGLERING, 1, 0}});
    // A carrier sets the float down; the waiting customer takes it from the stack at once.
    fp::ObjectType& ring = rig.item(Types::SINGLERING);
    // AddObject takes over the carrier's list and leaves it empty, which is checked right after.
    // No time has to run before the customer owns the float.
    std::vector<eng::Ref<fp::ObjectType>> carried{&ring};
    rig.slide->AddObject(carried, nullptr);
    EXPECT_TRUE(carried.empty());
    EXPECT_EQ(c.mission->state, State::COMPLETE);
    EXPECT_EQ(c.ring.get(), &ring);
    EXPECT_TRUE(ring.isObjectMoving);
    EXPECT_TRUE(rig.slide->mission->tasks->empty()) << "the wish served leaves the shared list";

    // The Ref has to be taken now, because the ride destroys the float and `ring` must not be used
    // afterwards. Once its object is destroyed the Ref tests false, which is how the destruction
    // is seen below.
    const eng::Ref<eng::Object> ringObject = &ring.object();
    ASSERT_TRUE(rig.runUntil([&] { return c.mission->state == State::GOINGTOREGISTER; }, 40));
    // The ride is over: the float is gone, the slide free, the customer counted once and queued.
    EXPECT_FALSE(ringObject) << "the float is destroyed at the end of the ride";
    EXPECT_TRUE(rig.slide->inputObjects.empty());
    EXPECT_FALSE(rig.slide->isProducing);
    EXPECT_TRUE(rig.slide->isEmpty);
    EXPECT_FALSE(rig.slide->group);
    EXPECT_EQ(rig.group->state, fp::ConsumerGroup::State::FINISH);
    EXPECT_EQ(rig.served, std::vector<int>{1});
    // ASSERT rather than EXPECT, since the next line indexes element 0 and must not run on an
    // empty list.
    ASSERT_EQ(rig.reg->consumerList.size(), 1u);
    EXPECT_EQ(rig.reg->consumerList[0].get(), &c);
    EXPECT_TRUE(c.agent->enabled());
    EXPECT_FLOAT_EQ(c.agent->stoppingDistance, 0.75f);

    // At the head of the queue it waits while nobody works the register...
    rig.run(8);
    EXPECT_EQ(c.mission->state, State::GOINGTOREGISTER);
    EXPECT_FALSE(c.isPaid);
    EXPECT_TRUE(rig.reg->moneys.empty());
    EXPECT_LT(glm::length(c.object().position() - rig.reg->queueLoc->position()), c.stoppingDistance + 1.0f);

    // ...and pays its 12 in notes of 1 as soon as the player is near.
    rig.reg->isPlayerNearby = true;
    // Paying takes the customer out of consumerList and saves the pile's value in the prefs, so
    // the in-memory and stored amounts have to agree here.
    ASSERT_TRUE(rig.runUntil([&] { return c.mission->state == State::FINISH; }, 2));
    EXPECT_TRUE(c.isPaid);
    EXPECT_TRUE(rig.group->isPayingMoney);
    EXPECT_EQ(rig.reg->currentMoney, 12);
    EXPECT_EQ(rig.reg->PileValue(), 12);
    EXPECT_EQ(rig.reg->oldMoney, 12);
    EXPECT_EQ(rig.prefs().getInt(fp::keys::RegisterMoney.name, 0), 12);
    EXPECT_TRUE(rig.reg->consumerList.empty());

    // At the exit it switches itself off and the group counts one group served.
    ASSERT_TRUE(rig.runUntil([&] { return !c.enabled(); }, 30));
    EXPECT_EQ(rig.gm->consumerCounter, 1);
}

TEST(Consumer, OfTwoCustomersWantingOneSingleRingExactlyOneTakesIt) {
    CustomerRig rig;
    Consumer& a = rig.customer(kBesideTop, 0.75f);
    Consumer& b = rig.customer(kBesideTop + eng::Vec3(0, 0, 1), 1.25f);
    rig.groupAtSlide({BotTask{Types::SINGLERING, 2, 0}});
    rig.onStack(Types::SINGLERING);
    rig.group->CheckMission(rig.slide->inputObjects);
    // The time between the two checks lets the first take get under way. The second check then
    // meets a group with one customer still waiting, and must not hand out the same ring again.
    rig.run(0.5f);
    rig.group->CheckMission(rig.slide->inputObjects);
    const int took = (a.ring ? 1 : 0) + (b.ring ? 1 : 0);
    EXPECT_EQ(took, 1);
    // Picks the customer that went without, whichever it is, as the test does not fix who wins.
    EXPECT_EQ(a.ring ? b.mission->state : a.mission->state, State::WAIT);
    ASSERT_EQ(rig.group->mission->tasks->size(), 1u);
    // One take lowers the task's total from 2 to 1 and keeps the entry. An entry is dropped once
    // its total is used up, as with the total of 1 in the first test.
    EXPECT_EQ(rig.group->mission->tasks->front().total, 1);
}

TEST(Consumer, TakesTheTopmostFloatOfItsKind) {
    CustomerRig rig;
    Consumer& c = rig.customer(kBesideTop, 0.75f);
    rig.groupAtSlide({BotTask{Types::SINGLERING, 1, 0}});
    // Built from the bottom up: single, multiple, single. Searching from the bottom would yield
    // the first ring, and looking only at kinds without order could not tell the two singles
    // apart.
    rig.onStack(Types::SINGLERING);
    fp::ObjectType& multi = rig.onStack(Types::MULTIPLERING);
    fp::ObjectType& top = rig.onStack(Types::SINGLERING);
    c.mission->CheckMission(rig.slide->inputObjects);
    EXPECT_EQ(c.ring.get(), &top);
    EXPECT_FALSE(multi.isObjectMoving);
    // A taken float has left its parent, so it no longer moves with the stack.
    EXPECT_EQ(top.object().parent(), nullptr);
}

TEST(Consumer, SearchesOnlyWhileWaitingAndNeverTwiceAtOnce) {
    CustomerRig rig;
    Consumer& c = rig.customer(kBesideTop, 0.75f, Types::SINGLERING, /*wishes=*/false);
    rig.groupAtSlide({BotTask{Types::SINGLERING, 1, 0}});
    rig.onStack(Types::SINGLERING);
    c.mission->CheckMission(rig.slide->inputObjects);  // a partner (EMPTY) never searches
    EXPECT_FALSE(c.ring);
    // With a wish and the WAIT state in place, isChecking is the one thing left that can stop the
    // search.
    c.mission->tasks->push_back(BotTask{Types::SINGLERING, 1, 0});
    c.mission->state = State::WAIT;
    c.mission->isChecking = true;  // another search of this customer runs
    c.mission->CheckMission(rig.slide->inputObjects);
    EXPECT_FALSE(c.ring);
}

// The payment: goldAwardValue ÷ moneyValuePerObject notes of moneyValuePerObject; the rest is not paid.
struct PayCase {
    int perNote;
    int gold;
    // The expected count, by integer division: 12 / 5 gives 2 notes worth 10, and 4 / 5 gives
    // none.
    int notes;
};
class ConsumerPays : public ::testing::TestWithParam<PayCase> {};

TEST_P(ConsumerPays, InWholeNotesOfTheLevelsNoteValue) {
    const PayCase pc = GetParam();
    CustomerRig rig;
    rig.gm->moneyValueperObject = pc.perNote;
    // A cashier lets the register take payment without a player near, so isPlayerNearby stays
    // untouched.
    rig.reg->hasCashier = true;
    // Starts on the queue point itself, so hardly any walking is needed before the payment.
    Consumer& c = rig.customer(rig.reg->queueLoc->position(), 0.75f, Types::SINGLERING, true, pc.gold);
    c.mission->state = State::GOINGTOREGISTER;
    rig.reg->consumerList.emplace_back(&c);
    // FINISH must also be reached when the gold is less than one note, or a customer with 4 gold
    // and notes of 5 would block the queue.
    ASSERT_TRUE(rig.runUntil([&] { return c.mission->state == State::FINISH; }, 3));
    // currentMoney counts notes while PileValue and the saved pref hold their worth: for 12 gold
    // in notes of 5 these are 2 and 10. With notes of 1 the two figures coincide, so only the
    // larger notes tell them apart.
    EXPECT_EQ(rig.reg->currentMoney, pc.notes);
    EXPECT_EQ(rig.reg->PileValue(), pc.notes * pc.perNote);
    for (auto& n : rig.reg->moneys) EXPECT_EQ(n->moneyValue, pc.perNote);
    EXPECT_EQ(rig.prefs().getInt(fp::keys::RegisterMoney.name, 0), pc.notes * pc.perNote);
}

// The generator builds names such as Gold12InNotesOf5. GoogleTest requires them to be unique
// within the suite and free of spaces and punctuation, so a new case needs a new pair of gold and
// note value.
INSTANTIATE_TEST_SUITE_P(Consumer, ConsumerPays,
                         ::testing::Values(PayCase{1, 12, 12}, PayCase{5, 12, 2}, PayCase{1, 24, 24},
                                           PayCase{5, 4, 0}),
                         [](const auto& info) {
                             return "Gold" + std::to_string(info.param.gold) + "InNotesOf" +
                                    std::to_string(info.param.perNote);
                         });

TEST(Consumer, OnlyTheHeadOfTheQueuePaysAndTheOthersStepBackOneUnitEach) {
    CustomerRig rig;
    rig.reg->hasCashier = true;
    const eng::Vec3 q = rig.reg->queueLoc->position();
    // Head and second start 3 units to either side of the queue point, so neither stands in the
    // other's way. Their order in consumerList decides who is the head, not their distance.
    Consumer& head = rig.customer(q + eng::Vec3(-3, 0, 0), 0.75f);
    Consumer& second = rig.customer(q + eng::Vec3(3, 0, 0), 0.75f);
    for (Consumer* c : {&head, &second}) {
        c->mission->state = State::GOINGTOREGISTER;
        rig.reg->consumerList.emplace_back(c);
    }
    rig.run(0.3f);
    EXPECT_FALSE(second.isPaid);
    // The spot of the customer at index 1 is one unit behind the queue point, against the
    // register's forward direction.
    EXPECT_LT(glm::length(second.agent->destination() - (q - rig.reg->queueLoc->forward())), 0.3f);
    ASSERT_TRUE(rig.runUntil([&] { return head.isPaid; }, 10));
    EXPECT_FALSE(second.isPaid);
    ASSERT_TRUE(rig.runUntil([&] { return second.isPaid; }, 10)) << "the queue moves up once the head has paid";
}

// Customers reach the register in another order than they queued in, and each stands anywhere
// within its stopping distance of its spot. Here the head comes last and finds the third, the
// second and three partners of earlier riders standing between it and the queue point (a jam seen
// in a level): at equal priority it pushes against them for good, 1.8 short of the queue point,
// and nobody pays again, unless those behind it make way for the one ahead.
TEST(Consumer, TheHeadOfTheQueueGetsThroughThoseStandingBeforeItToPay) {
    CustomerRig rig;
    rig.reg->hasCashier = true;
    const eng::Vec3 q = rig.reg->queueLoc->position();  // the queue runs toward -z
    struct Standing {
        eng::Vec3 offset;
        float stop;
        int priority;
        bool queued;
    };
    // Offsets are from the queue point, and their order here becomes the queue order. The head is
    // sqrt(1.13² + 1.43²) ≈ 1.82 away, outside its 0.75. The second is about 0.74 from its spot at
    // z -1 and the third about 1.71 from its spot at z -2, so both count as arrived and have no
    // reason of their own to move.
    const Standing standing[] = {
        {{1.13f, 0, -1.43f}, 0.75f, Consumer::kRidePriority, true},  // the head, just arrived
        {{0.38f, 0, -1.64f}, 0.75f, Consumer::kRidePriority, true},  // the second, at its spot
        {{1.06f, 0, -0.66f}, 1.75f, Consumer::kRidePriority, true},  // the third, within 1.75 of its spot
        {{1.11f, 0, 0.59f}, 1.25f, 53, false},                       // partners, within their stopping
        {{2.21f, 0, 0.70f}, 2.25f, 59, false},                       // distances of the spot one unit
        {{2.48f, 0, 2.40f}, 3.25f, 65, false},                       // ahead of the queue point
    };
    std::vector<Consumer*> queue;
    for (const Standing& s : standing) {
        Consumer& c = rig.customer(q + s.offset, s.stop, Types::SINGLERING, false);
        // Replaces whatever priority the agent had, so that the three queued customers start out
        // equal and the jam can form.
        c.agent->setAvoidancePriority(s.priority);
        c.mission->state = State::GOINGTOREGISTER;
        if (s.queued) {
            rig.reg->consumerList.emplace_back(&c);
            queue.push_back(&c);
        }
    }
    Consumer& head = *queue.front();
    ASSERT_TRUE(rig.runUntil([&] { return head.isPaid; }, 30))
        << "the head stays " << glm::length(head.object().position() - q) << " from the queue point";
    ASSERT_TRUE(rig.runUntil([&] { return queue[1]->isPaid && queue[2]->isPaid; }, 30)) << "and the queue moves up";
}

TEST(Consumer, ARiderFindingALongQueueLeavesItsMoneyWithACustomerInTheMiddle) {
    CustomerRig rig;
    std::vector<Consumer*> queued;
    // Five in the queue leave indices 1 to 3 as the middle. No cashier or player is set, so nobody
    // pays and the queue keeps its length while the rider comes down.
    for (int i = 0; i < 5; ++i) {
        Consumer& q = rig.customer(eng::Vec3(15 + 2.0f * float(i), 0, -10), 0.75f, Types::SINGLERING, false);
        q.mission->state = State::GOINGTOREGISTER;
        q.goldAwardValue = 12;
        rig.reg->consumerList.emplace_back(&q);
        queued.push_back(&q);
    }
    Consumer& c = rig.customer(kBesideTop, 0.75f);
    rig.groupAtSlide({BotTask{Types::SINGLERING, 1, 0}});
    rig.onStack(Types::SINGLERING);
    rig.group->CheckMission(rig.slide->inputObjects);
    ASSERT_TRUE(rig.runUntil([&] { return c.mission->state == State::FINISH; }, 40));
    EXPECT_EQ(c.goldAwardValue, 0);
    EXPECT_EQ(rig.reg->consumerList.size(), 5u) << "it does not queue";
    EXPECT_EQ(queued.front()->goldAwardValue, 12) << "never the first";
    EXPECT_EQ(queued.back()->goldAwardValue, 12) << "never the last";
    int got = 0;
    // The receiver ends with 12 + 12 = 24. Counting those with exactly 24 also rules out the money
    // being split or given twice, without fixing which of the three gets it.
    for (int i = 1; i <= 3; ++i) got += queued[static_cast<std::size_t>(i)]->goldAwardValue == 24 ? 1 : 0;
    EXPECT_EQ(got, 1);
    EXPECT_LT(glm::length(c.agent->destination() - rig.exit->position()), 0.5f);
}

TEST(Consumer, APartnerOfAMultipleRingRidesAlongAndWalksOffWithItsCustomer) {
    CustomerRig rig;
    Consumer& c = rig.customer(kBesideTop, 0.75f, Types::MULTIPLERING, true, 24);
    Consumer& partner = rig.customer(kBesideTop + eng::Vec3(0, 0, -1), 1.25f, Types::SINGLERING, false);
    // The link is made by hand. The partner has no wish of its own and rides only because its
    // customer lists it here.
    c.mission->partners.emplace_back(&partner);
    rig.groupAtSlide({BotTask{Types::MULTIPLERING, 1, 0}});
    rig.onStack(Types::MULTIPLERING);
    rig.group->CheckMission(rig.slide->inputObjects);
    ASSERT_TRUE(rig.runUntil([&] { return partner.mission->state == State::SLIDING; }, 30));
    EXPECT_EQ(c.mission->state, State::SLIDING);
    // Parented to the customer, the partner is carried down by the customer's own movement.
    EXPECT_EQ(partner.object().parent(), &c.object());
    ASSERT_TRUE(rig.runUntil([&] { return c.mission->state == State::GOINGTOREGISTER; }, 30));
    EXPECT_EQ(partner.mission->state, State::GOINGTOREGISTER);
    // An index of -1 means absent from consumerList.
    EXPECT_EQ(partner.QueueIndex(), -1) << "partners do not queue and never pay";
    EXPECT_FLOAT_EQ(partner.agent->stoppingDistance, 1.25f);
    EXPECT_EQ(rig.served, (std::vector<int>{1, 1})) << "the partner, then the customer";
}

TEST(Consumer, TakingItsFloatShowsTheGotAFloatMoodForTwoSeconds) {
    CustomerRig rig;
    Consumer& c = rig.customer(kBesideTop, 0.75f);
    rig.groupAtSlide({BotTask{Types::SINGLERING, 1, 0}});
    rig.onStack(Types::SINGLERING);
    rig.group->CheckMission(rig.slide->inputObjects);
    eng::ParticleEffect* fx = c.moodController->customerGetFloatParticleSystem[0].get();
    // LAST is the state after the float has been taken and before SLIDING, so the mood has begun
    // by now and the 2.1 that follow outlast its two seconds.
    ASSERT_TRUE(rig.runUntil([&] { return c.mission->state == State::LAST; }, 1));
    EXPECT_EQ(c.moodController->mood, fp::Mood::CustomerGetFloat);
    EXPECT_TRUE(fx->isPlaying());
    rig.run(2.1f);
    EXPECT_FALSE(fx->isPlaying());
}

TEST(Consumer, LookTargetTurnsFullyAtAFactorOfOneAndIgnoresHeightUnlessAsked) {
    CustomerRig rig;
    Consumer& c = rig.customer(eng::Vec3(0), 0.75f);
    // Set by hand because LookTarget is called directly, with no frame run to supply a time step.
    rig.engine->time().deltaTime = 0.02f;
    // The target is 3 units up, yet the expected forward is exactly +x, as the height is dropped
    // before turning.
    c.LookTarget(eng::Vec3(5, 3, 0), c.object(), 50, false);  // 0.02 × 50 = 1: a full turn
    EXPECT_NEAR(glm::dot(c.object().forward(), eng::Vec3(1, 0, 0)), 1.0f, 1e-4f);
    eng::Object& pivot = *c.empty.get();
    // The factor is 0.02 × 100 = 2, beyond a full turn. Seen from the customer's position the
    // target lies along (0, 4, 4), whose unit vector has y ≈ 0.71, above the 0.6 asked for.
    c.LookTarget(c.object().position() + eng::Vec3(0, 0, 4) + eng::Vec3(0, 4, 0), pivot, 100, true);
    EXPECT_GT(pivot.forward().y, 0.6f) << "with height the pivot looks up";
    const eng::Quat before = c.object().rotation();
    // A target at the object's own position gives a zero-length direction, which cannot be
    // normalised. A dot product near 1 shows the rotation is unchanged, and a NaN in it would fail
    // the check too.
    c.LookTarget(c.object().position(), c.object(), 100, false);  // no direction: nothing
    EXPECT_NEAR(glm::dot(before, c.object().rotation()), 1.0f, 1e-5f);
}

}  // namespace
