// The drop slide in a park built in code on the shipped prefabs (tests/attractions/DropSlideRig.h):
// its own customers arrive, queue, board the capsule and wait for the player's button; the press pays
// the player once and drops the rider down the slide to the exit; the unlock chain opens one zone at a
// time, and a reload with the slide bought brings it back silently.
#include <algorithm>
#include <string>
#include <vector>

#include "app/headless/StateDump.h"
#include "engine/Animator.h"
#include "engine/MeshRenderer.h"
#include "engine/NavAgent.h"
#include "frame/Timeslice.h"
#include "tests/CaseName.h"
#include "tests/attractions/DropSlideRig.h"

using namespace droptest;
using State = fp::DropSlideConsumer::state;

namespace {

float flat(eng::Vec3 a, eng::Vec3 b) { return glm::length(eng::Vec2(a.x - b.x, a.z - b.z)); }

bool hasEvent(const std::vector<std::string>& events, const std::string& name) {
    return std::find(events.begin(), events.end(), name) != events.end();
}

bool listed(const fp::Purchase* z) {
    const auto& list = fp::GameManager::gm->purchaseList;
    return std::any_of(list.begin(), list.end(), [z](const eng::Ref<fp::Purchase>& r) { return r.get() == z; });
}

// Runs until the head of the line sits ready in the capsule.
bool untilReady(Rig& rig, double limit = 30) { return rig.runUntil([&] { return rig.slide->hasConsumer; }, limit); }

// The player walks onto the button and off it again.
void pressButton(Rig& rig) {
    ASSERT_TRUE(rig.walkTo(kSlideAt, 0.3f));
    ASSERT_TRUE(rig.walkTo(kSlideAt + eng::Vec3(0, 0, -4), 0.4f));
}

}  // namespace

// ---- arrivals -----------------------------------------------------------------------------------

TEST(DropSlideArrivals, TheFirstCustomerComesOnTheFirstFrameBesideTheMainQueue) {
    Rig rig;
    ASSERT_EQ(rig.slide->consumerqueue.size(), 1u);
    const fp::DropSlideConsumer& first = *rig.slide->consumerqueue.front();
    EXPECT_LT(flat(first.object().position(), rig.mainWait->position() - eng::Vec3(5, 0, 0)), 0.5f);
    EXPECT_EQ(rig.slide->currentCustomer, 1);
    // It runs through the scheduler under its job, one per step.
    const fp::Timeslice::Job* job = fp::Timeslice::FindJob(fp::Timeslice::Method::Update, "DropSlideConsumer.Update");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->budgetPerStep, 1);
}

struct RateCase {
    const char* name;
    float interval;
    int maxCustomer;
};

class DropSlideRate : public ::testing::TestWithParam<RateCase> {};

// Customers arrive one interval apart at the level's spawn point until maxCustomer are alive; then
// none comes, however long the player waits.
TEST_P(DropSlideRate, CustomersArriveOneIntervalApartUpToTheMost) {
    const RateCase c = GetParam();
    Options opt;
    opt.spawnTimer = c.interval;
    opt.maxCustomer = c.maxCustomer;
    Rig rig(opt);
    std::vector<double> arrivals{0};
    double t = 0;
    const double limit = c.interval * (c.maxCustomer + 3);
    std::size_t seen = 1;
    while (t < limit) {
        rig.frames(1);
        t += Rig::kFrame;
        if (rig.slide->consumerqueue.size() > seen) {
            seen = rig.slide->consumerqueue.size();
            arrivals.push_back(t);
            EXPECT_LT(flat(rig.slide->consumerqueue.back()->object().position(), rig.spawn->position()), 0.6f);
        }
        ASSERT_LE(rig.alive(), c.maxCustomer);
    }
    ASSERT_EQ(static_cast<int>(arrivals.size()), c.maxCustomer);
    for (std::size_t k = 1; k < arrivals.size(); ++k)
        EXPECT_NEAR(arrivals[k] - arrivals[k - 1], c.interval, 2.5 * Rig::kFrame) << "arrival " << k;
    EXPECT_FALSE(rig.slide->canSpawnConsumer);
}

INSTANTIATE_TEST_SUITE_P(Intervals, DropSlideRate,
                         ::testing::Values(RateCase{"Default30sFour", 30, 4}, RateCase{"Quick6sThree", 6, 3}),
                         [](const auto& info) { return fptest::caseName(info.param.name); });

// While the most customers are alive the spawn timer stands still; a drop lets spawning go on, and
// the next customer comes a full interval after that.
TEST(DropSlideArrivals, TheSpawnTimerFreezesWhileBlocked) {
    Options opt;
    opt.spawnTimer = 6;
    opt.maxCustomer = 2;
    Rig rig(opt);
    ASSERT_TRUE(rig.runUntil([&] { return !rig.slide->canSpawnConsumer; }, 10));
    const float frozen = rig.slide->currentTimer;
    ASSERT_TRUE(untilReady(rig));
    rig.seconds(8);  // longer than an interval
    EXPECT_EQ(rig.slide->currentTimer, frozen);
    EXPECT_EQ(rig.slide->consumerqueue.size(), 2u);

    ASSERT_TRUE(rig.walkTo(kSlideAt, 0.3f));
    ASSERT_TRUE(rig.runUntil([&] { return rig.slide->canSpawnConsumer; }, 1));
    const std::size_t before = rig.alive();
    double waited = 0;
    ASSERT_TRUE(rig.runUntil(
        [&] {
            waited += Rig::kFrame;
            return static_cast<std::size_t>(rig.alive()) > before;
        },
        10));
    EXPECT_NEAR(waited, 6.0, 3 * Rig::kFrame);
}

// ---- boarding, the press, the drop ---------------------------------------------------------------

TEST(DropSlideRide, TheHeadOfTheLineBoardsAndTheNextWaitsInLine) {
    Options opt;
    opt.spawnTimer = 3;
    Rig rig(opt);
    EXPECT_EQ(rig.slide->readyPopup->localScale(), eng::Vec3(0));
    ASSERT_TRUE(untilReady(rig));
    fp::DropSlideConsumer& rider = *rig.slide->myConsumer;
    EXPECT_EQ(rider.ConsumerState, State::SLIDE);
    EXPECT_FALSE(rider.agent->enabled());
    EXPECT_FALSE(rig.slide->isEmpty);
    EXPECT_LT(flat(rider.object().position(), rig.slide->insidePos->position()), 0.05f);
    EXPECT_EQ(rider.anim->triggerCount("GetinsideTube"), 1);
    ASSERT_TRUE(rider.empty);
    EXPECT_TRUE(rider.empty->isChildOf(&rider.object()));  // the copy's own marker, not the template's
    rig.seconds(0.5);
    EXPECT_NEAR(rig.slide->slideButton->localPosition().y, fp::DropSlideController::kButtonUp, 1e-4f);
    EXPECT_NEAR(rig.slide->readyPopup->localScale().x, 1.5f, 1e-4f);
    // It bobs while it waits.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 30; ++i) {
        rig.frames(1);
        lowest = std::min(lowest, rider.object().localPosition().y);
        highest = std::max(highest, rider.object().localPosition().y);
    }
    EXPECT_GT(highest - lowest, 0.2f);
    // The next one stands in the line's second slot and does not board.
    ASSERT_TRUE(rig.runUntil([&] { return rig.slide->consumerqueue.size() >= 2; }, 5));
    fp::DropSlideConsumer& next = *rig.slide->consumerqueue[1];
    ASSERT_TRUE(rig.runUntil([&] { return flat(next.object().position(), rig.slide->LineSlot(1)) < 1.2f; }, 15));
    rig.seconds(2);
    EXPECT_EQ(next.ConsumerState, State::INLINE);
    EXPECT_EQ(rig.slide->myConsumer.get(), &rider);
}

struct PayCase {
    const char* name;
    int multiplier;
    int pickups;  // (20 × multiplier ÷ 100) × 120 ÷ 100
};

class DropSlidePay : public ::testing::TestWithParam<PayCase> {};

// Walking onto the button with a rider ready pays the exact amount once, however often the player
// comes back during the ride; with nobody ready the button pays nothing.
TEST_P(DropSlidePay, ThePressPaysTheExactAmountOnce) {
    const PayCase c = GetParam();
    Options opt;
    opt.moneyMultiplier = c.multiplier;
    Rig rig(opt);
    pressButton(rig);  // nobody is ready yet
    rig.seconds(1);
    EXPECT_EQ(rig.inv->GetCoin(), 0);
    ASSERT_TRUE(untilReady(rig));
    EXPECT_EQ(rig.slide->Reward(), c.pickups);
    pressButton(rig);
    pressButton(rig);  // during the same ride
    rig.seconds(3);
    EXPECT_EQ(rig.inv->GetCoin(), c.pickups);
    EXPECT_EQ(rig.prefs().getInt("playerMoney", 0), c.pickups);
}

INSTANTIATE_TEST_SUITE_P(Multipliers, DropSlidePay,
                         ::testing::Values(PayCase{"Default", 100, 24}, PayCase{"TaskBonus150", 150, 36}),
                         [](const auto& info) { return fptest::caseName(info.param.name); });

// The press drops the rider through the trap door (a scared jump and a red flash), down every
// waypoint in order, then it cheers and walks off to the exit, where it leaves the scene.
TEST(DropSlideRide, TheRiderDropsRidesEveryWaypointAndLeavesAtTheExit) {
    Rig rig;
    ASSERT_TRUE(untilReady(rig));
    eng::Ref<fp::DropSlideConsumer> rider = rig.slide->myConsumer;
    const std::vector<eng::Color> colours = rider->originalColors;
    ASSERT_FALSE(colours.empty());
    ASSERT_TRUE(rig.walkTo(kSlideAt, 0.3f));
    const float waitY = rig.slide->waitPos->position().y;
    float highest = -1e9f, reddest = 0;
    std::vector<float> nearest(rig.slide->slidePos.size(), 1e9f);
    std::size_t reached = 0;  // waypoints met in order
    bool hingeOpened = false;
    ASSERT_TRUE(rig.runUntil(
        [&] {
            if (!rider || !rider->object().activeSelf()) return true;
            const eng::Vec3 at = rider->object().position();
            highest = std::max(highest, at.y);
            hingeOpened = hingeOpened || rig.slide->dropDoorHinge->localEuler().x > 79;
            for (std::size_t i = 0; i < colours.size(); ++i)
                if (const eng::MeshRenderer* mr = rider->mats[i].get())
                    reddest = std::max(reddest, colours[i].g - mr->color.g);
            for (std::size_t i = 0; i < nearest.size(); ++i)
                nearest[i] = std::min(nearest[i], glm::length(at - rig.slide->slidePos[i]->position()));
            if (reached < nearest.size() && nearest[reached] < 0.05f) ++reached;
            return false;
        },
        60));
    EXPECT_GT(highest, waitY + 0.9f);
    EXPECT_TRUE(hingeOpened);
    EXPECT_GT(reddest, 0.0f);
    EXPECT_EQ(reached, nearest.size());
    EXPECT_LT(flat(rider->object().position(), rig.exit->position()), rider->agent->stoppingDistance + 2.5f);
    EXPECT_EQ(rider->ConsumerState, State::GOINGOUTSIDE);
    EXPECT_EQ(rider->anim->triggerCount("isVictory"), 1);
    for (std::size_t i = 0; i < colours.size(); ++i) EXPECT_EQ(rider->mats[i]->color, colours[i]);
    EXPECT_EQ(rig.slide->dropDoorHinge->localEuler(), eng::Vec3(0));
    EXPECT_TRUE(hasEvent(rig.events(), "level1-Dropslide"));
}

// ---- the unlock chain ----------------------------------------------------------------------------

// Paying the first zone shows the drop slide and opens the second zone only; the game started again
// brings the slide back with its customers, sends no unlock event, and still shows the second zone
// alone: the third waits until the second is bought.
TEST(DropSlideUnlock, BuyingShowsTheSlideAndAReloadRestoresItWithoutReopeningTheChain) {
    std::filesystem::path folder;
    std::size_t eventsBefore = 0;
    {
        Options opt;
        opt.slideShown = false;
        opt.wallet = 50;
        Rig rig(opt);
        EXPECT_FALSE(rig.slide->object().activeInHierarchy());
        EXPECT_TRUE(listed(rig.zones[0]));
        EXPECT_FALSE(listed(rig.zones[1]));
        EXPECT_FALSE(rig.zones[1]->object().activeSelf());
        ASSERT_TRUE(rig.walkTo(rig.zones[0]->object().position(), 0.3f));
        ASSERT_TRUE(rig.runUntil([&] { return rig.zones[0]->isFinish; }, 10));
        rig.seconds(0.5);
        EXPECT_TRUE(rig.slide->object().activeInHierarchy());
        EXPECT_EQ(rig.inv->GetCoin(), 40);
        EXPECT_TRUE(hasEvent(rig.events(), "level1-Unlock-DropSlide1"));
        EXPECT_TRUE(listed(rig.zones[1]));
        EXPECT_TRUE(rig.zones[1]->object().activeSelf());
        EXPECT_FALSE(listed(rig.zones[2]));
        folder = rig.dataDir;
        eventsBefore = rig.events().size();
        rig.stop();
        Options again;
        again.slideShown = false;
        Rig reload(again, folder);
        reload.seconds(1);
        EXPECT_TRUE(reload.slide->object().activeInHierarchy());
        EXPECT_TRUE(reload.zones[0]->isFinish);
        EXPECT_FALSE(reload.zones[0]->object().activeSelf());
        EXPECT_TRUE(listed(reload.zones[1]));
        EXPECT_TRUE(reload.zones[1]->object().activeSelf());
        EXPECT_FALSE(listed(reload.zones[2]));
        EXPECT_FALSE(reload.zones[2]->object().activeSelf());
        EXPECT_GE(reload.alive(), 1);
        const std::vector<std::string> all = reload.events();
        const std::vector<std::string> later(all.begin() + static_cast<std::ptrdiff_t>(eventsBefore), all.end());
        EXPECT_FALSE(hasEvent(later, "level1-Unlock-DropSlide1"));
        EXPECT_EQ(reload.prefs().getInt("DropSlideSold-1", 0), 1);
    }
}

// The same restore from a stored purchase of the first two zones: only the chain's last zone opens.
TEST(DropSlideUnlock, ARestoreOfTwoZonesOpensOnlyTheThird) {
    Options opt;
    opt.slideShown = false;
    opt.ints = {{"DropSlideSold-1", 1}, {"DropSlideSold-2", 1}};
    Rig rig(opt);
    EXPECT_TRUE(rig.slide->object().activeInHierarchy());
    EXPECT_FALSE(listed(rig.zones[0]));
    EXPECT_FALSE(listed(rig.zones[1]));
    EXPECT_FALSE(rig.zones[1]->object().activeSelf());
    EXPECT_TRUE(listed(rig.zones[2]));
    EXPECT_TRUE(rig.zones[2]->object().activeSelf());
}

// ---- the state dump ------------------------------------------------------------------------------

TEST(DropSlideStateDump, ListsTheSlideWithItsWaitingRiders) {
    Options opt;
    opt.spawnTimer = 2;
    Rig rig(opt);
    rig.seconds(4.5);
    const nlohmann::json dump = app::StateDump::snapshot(*rig.engine);
    const nlohmann::json* entry = nullptr;
    for (const auto& a : dump["attractions"])
        if (a["kind"] == "dropslide") entry = &a;
    ASSERT_NE(entry, nullptr) << dump["attractions"].dump();
    EXPECT_EQ((*entry)["name"], "DropSlide");
    EXPECT_EQ((*entry)["active"], true);
    EXPECT_EQ((*entry)["waiting"], 3);
    EXPECT_EQ((*entry)["pile"], 0);
}
