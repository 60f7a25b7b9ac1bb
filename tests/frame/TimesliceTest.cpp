/*
 * Checks how a named job shares a fixed number of turns per step among its items: the rotation,
 * what adding or removing items does to it, even in the middle of a run, and what outlives a scene
 * or an engine. Sliced components register when enabled and leave when disabled, so tests change
 * the item list by switching objects on and off. Slices fills a world with such items, named 0, 1,
 * 2 and so on, and its frame() returns the names that ran, in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "frame/Timeslice.h"
#include "FrameTestSupport.h"

namespace {

using fp::Timeslice;
using fptest::FrameEngine;
using Method = Timeslice::Method;

// A routine owner that registers while enabled, as customers do, and logs its runs.
class Sliced : public eng::ComponentOf<Sliced> {
public:
    std::vector<std::string>* log = nullptr;
    std::string job = "Test.Update";
    int budget = 1;
    Method method = Method::Update;
    std::function<void()> extra;  // runs after the log entry

    // The action captures this, so it must not stay registered once the component is gone.
    // onDisable finds the registration by the same method, owner and job name, so neither field
    // may change while enabled.
    void onEnable() override {
        Timeslice::Add(method, *this, job, [this] { run(); }, budget);
    }
    void onDisable() override { Timeslice::Remove(method, *this, job); }

private:
    void run() {
        if (log) log->push_back(object().name);
        // Logged before extra, so an item that switches itself off still appears in that frame's
        // list.
        if (extra) extra();
    }
};

// A routine owner that leaves its registrations to the test.
class Bare : public eng::ComponentOf<Bare> {};

struct Slices : FrameEngine {
    std::vector<std::string> log;
    std::vector<Sliced*> items;
    Slices(int count, int budget, std::string job = "Test.Update") {
        Timeslice::Start(world());
        for (int i = 0; i < count; ++i) {
            // Created inactive, because an active object would register inside add(), before log,
            // budget and job are set. setActive(true) then registers the items in the order 0, 1,
            // 2.
            eng::Object& o = world().create(std::to_string(i), nullptr, false);
            Sliced& s = o.add<Sliced>();
            s.log = &log;
            s.budget = budget;
            s.job = job;
            o.setActive(true);
            items.push_back(&s);
        }
    }
    std::vector<std::string> frame() {
        log.clear();
        engine->runFrame(1.0f / 60);
        return log;
    }
};

using Names = std::vector<std::string>;

TEST(Timeslice, ThreeItemsWithABudgetOfOneRunInRotation) {
    Slices s(3, 1);
    EXPECT_EQ(s.frame(), Names{"0"});
    EXPECT_EQ(s.frame(), Names{"1"});
    EXPECT_EQ(s.frame(), Names{"2"});
    EXPECT_EQ(s.frame(), Names{"0"});
}

TEST(Timeslice, FiveItemsWithABudgetOfFourContinueWhereTheLastStepStopped) {
    Slices s(5, 4);
    EXPECT_EQ(s.frame(), (Names{"0", "1", "2", "3"}));
    EXPECT_EQ(s.frame(), (Names{"4", "0", "1", "2"}));
}

TEST(Timeslice, AnEmptyJobRunsNothingAndKeepsItsIndex) {
    Slices s(3, 1);
    s.frame();
    s.frame();
    for (auto* i : s.items) i->object().setActive(false);
    // The job can still be found with no items left. Two turns were taken, so its index is 2, past
    // the end of the empty list.
    const Timeslice::Job* job = Timeslice::FindJob(Method::Update, "Test.Update");
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(job->items.empty());
    EXPECT_EQ(job->_itemIndex, 2);
    EXPECT_TRUE(s.frame().empty());
    EXPECT_EQ(job->_itemIndex, 2);
}

TEST(Timeslice, RemovingTheNextItemDuringARunSkipsToTheOneAfterIt) {
    Slices s(3, 2);
    // Item 0 takes item 1 out during its own turn at index 0. The list becomes 0, 2, so the second
    // turn, at index 1, finds item 2.
    s.items[0]->extra = [&] { s.items[1]->object().setActive(false); };
    EXPECT_EQ(s.frame(), (Names{"0", "2"}));
    s.items[0]->extra = nullptr;
    EXPECT_EQ(s.frame(), (Names{"0", "2"}));
}

TEST(Timeslice, AnItemRemovingItselfAtTheEndNeverIndexesPastTheList) {
    Slices s(3, 3);
    s.items[2]->extra = [&] {
        s.items[2]->object().setActive(false);
        s.items[1]->object().setActive(false);
    };
    EXPECT_EQ(s.frame(), (Names{"0", "1", "2"}));
    // The budget is still 3, but a step does not go round the list twice, so a single item runs
    // once.
    EXPECT_EQ(s.frame(), (Names{"0"}));  // n is 1 now
    EXPECT_EQ(s.frame(), (Names{"0"}));
}

TEST(Timeslice, TheLastRegistrationSetsTheBudgetOfTheWholeJob) {
    Slices s(4, 1);
    EXPECT_EQ(s.frame(), Names{"0"});
    eng::Object& o = s.world().create("late", nullptr, false);
    Sliced& late = o.add<Sliced>();
    late.log = &s.log;
    late.budget = 3;
    o.setActive(true);
    EXPECT_EQ(Timeslice::FindJob(Method::Update, "Test.Update")->budgetPerStep, 3);
    // One turn was spent, so the next three go to 1, 2 and 3. The new item joined at the end of
    // the list and runs before the wrap to 0.
    EXPECT_EQ(s.frame(), (Names{"1", "2", "3"}));
    EXPECT_EQ(s.frame(), (Names{"late", "0", "1"}));
}

TEST(Timeslice, ADestroyedTargetIsSkippedButUsesItsTurnUntilARemovePurgesIt) {
    Slices s(2, 1);
    eng::Object& ghost = s.world().create("ghost");
    Bare& bare = ghost.add<Bare>();
    int ghostRuns = 0;
    Timeslice::Add(Method::Update, bare, "Test.Update", [&] { ++ghostRuns; }, 1);
    s.world().destroy(&ghost);  // without a removal
    EXPECT_EQ(s.frame(), Names{"0"});  // the destroy lands at this frame's end
    EXPECT_EQ(s.frame(), Names{"1"});
    EXPECT_EQ(s.frame(), Names{});     // the dead item's turn
    EXPECT_EQ(ghostRuns, 0);
    EXPECT_EQ(s.frame(), Names{"0"});
    EXPECT_EQ(Timeslice::FindJob(Method::Update, "Test.Update")->items.size(), 3u);
    // Removing item 0 drops the ghost's entry as well, so three entries become one, that of item
    // 1.
    Timeslice::Remove(Method::Update, *s.items[0], "Test.Update");
    EXPECT_EQ(Timeslice::FindJob(Method::Update, "Test.Update")->items.size(), 1u);
}

TEST(Timeslice, ThePhasesFollowTheFrameAndThePhysicsSteps) {
    FrameEngine f;
    Timeslice::Start(f.world());
    int fixed = 0, frame = 0, late = 0;
    Bare& o = f.world().create("o").add<Bare>();
    Timeslice::Add(Method::FixedUpdate, o, "Fixed", [&] { ++fixed; });
    Timeslice::Add(Method::Update, o, "Frame", [&] { ++frame; });
    Timeslice::Add(Method::LateUpdate, o, "Late", [&] { ++late; });
    f.engine->runFrame(0.04f);  // two physics steps
    EXPECT_EQ(fixed, 2);
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(late, 1);
}

TEST(Timeslice, TheDriverSurvivesASceneChangeWhichRemovesTheSceneItems) {
    Slices s(2, 1);
    eng::Ref<eng::Object> driver = Timeslice::Driver();
    ASSERT_TRUE(driver);
    EXPECT_EQ(driver->name, "TimesliceMono");
    s.world().destroyScene();
    EXPECT_TRUE(Timeslice::Driver());
    EXPECT_TRUE(Timeslice::FindJob(Method::Update, "Test.Update")->items.empty());
    s.frame();  // the driver still runs, with nothing to do
}

TEST(Timeslice, TheFirstAddOfANewRunMakesItsDriverAndForgetsTheOldRun) {
    {
        // This engine is gone before the next is made, while the jobs are reached through static
        // calls. The count of 1 at the end shows that neither of these two items was carried over.
        Slices old(2, 1);
        old.frame();
    }
    FrameEngine f;
    std::vector<std::string> log;
    auto& o = f.world().create("fresh").add<Sliced>();  // registers at once: a new world
    o.log = &log;
    ASSERT_TRUE(Timeslice::Driver());
    EXPECT_EQ(&Timeslice::Driver()->world(), &f.world());
    EXPECT_EQ(Timeslice::FindJob(Method::Update, "Test.Update")->items.size(), 1u);
}

}  // namespace

TEST(Timeslice, AnItemSwitchedOffAndOnDuringItsOwnRunFinishesThatRunAndKeepsItsTurns) {
    // The switch hands the running item's action back while it runs; the new registration must not
    // reuse it under the running call.
    Slices s(2, 2);
    int toggles = 0;
    // Item 0 runs twice in the first frame, and the counter lets only the first run switch. The
    // "after" entry proves that the action carried on past its own removal.
    s.items[0]->extra = [&] {
        if (toggles++ > 0) return;
        s.items[0]->object().setActive(false);
        s.items[0]->object().setActive(true);
        s.items[0]->log->push_back("after");
    };
    // Item 0 went to the end of the list, so the second turn of the step is its new registration.
    EXPECT_EQ(s.frame(), (Names{"0", "after", "0"}));
    EXPECT_EQ(s.frame(), (Names{"1", "0"}));
    for (int i = 0; i < 3; ++i) {  // switched again and again, every registration runs its own action
        // The list is 1, 0 here. The first switch moves item 1 behind item 0, and the later ones
        // leave it last.
        s.items[1]->object().setActive(false);
        s.items[1]->object().setActive(true);
    }
    EXPECT_EQ(s.frame(), (Names{"0", "1"}));
}
