// Counting toward the current task: which game events count for which kind of task, a ride with a
// partner, money as credited, the first run of the game, and a save written with fewer tasks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "customers/Consumer.h"
#include "customers/Mission.h"
#include "economy/ServerHireZone.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/UIText.h"
#include "engine/World.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"
#include "production/Producer.h"
#include "progression/ProgressItem.h"
#include "progression/ProgressionManager.h"
#include "tests/CaseName.h"
#include "tests/customers/CustomerRig.h"
#include "tests/progression/TaskPark.h"

namespace {

using fp::MissionType;
using fp::ProgressItemState;
using fp::ProgressMission;
using fp::Types;
using tasktest::RunFolder;
using tasktest::TaskPark;

// Builds a level 1 task with just the fields that counting needs. The reward carries the same id
// as its task; the pump kind and the worker keep their defaults unless the caller sets them.
ProgressMission mission(int id, MissionType type, int goal) {
    ProgressMission m;
    m.missionId = id;
    m.level = 1;
    m.neededAmount = goal;
    m.missionType = type;
    m.reward.missionID = id;
    return m;
}

// A bare level holding only the task manager with `table`.
struct BareTasks {
    // Owns the world, and with it the objects that `tasks` and `floats` point to, so neither
    // pointer may be used once the engine is gone.
    std::unique_ptr<eng::Engine> engine;
    fp::ProgressionManager* tasks = nullptr;
    // Parent of the floats that `item` makes.
    eng::Object* floats = nullptr;

    // Leaves the manager awake with its table and one frame run, so a test can raise events as
    // soon as the constructor returns.
    explicit BareTasks(std::vector<ProgressMission> table) {
        clearHooks();  // the manager points them at itself when nothing else watches
        eng::EngineConfig cfg;
        cfg.memoryPrefs = true;
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        engine->world().beginBatch();
        // Created inactive, so that the table is in place before the manager is switched on and
        // chooses its first task.
        eng::Object& o = engine->world().create("Tasks", nullptr, false);
        tasks = &o.add<fp::ProgressionManager>();
        tasks->allMissions = std::move(table);
        o.setActive(true);
        floats = &engine->world().create("Floats");
        engine->world().endBatch();
        engine->runFrame(1.0f / 60);
    }
    // The body of a destructor runs before the members are destroyed, so the hooks let go of the
    // manager while the engine still holds it.
    ~BareTasks() { clearHooks(); }
    // The hooks are static and outlive any one level. All four are emptied before and after each
    // use, so that no case reports to the manager of another.
    static void clearHooks() {
        fp::Consumer::CustomerServed = nullptr;
        fp::Consumer::VipCustomerServed = nullptr;
        fp::Producer::FloatPumped = nullptr;
        fp::HireServerHook::HireServer = nullptr;
    }
    // Each call makes a new float of kind `t`. The world owns it; the reference is good for as
    // long as the engine lives.
    fp::ObjectType& item(Types::Type t) {
        eng::Object& o = engine->world().create("Float", floats);
        auto& it = o.add<fp::ObjectType>();
        it.type = t;
        return it;
    }
};

// ---- which events count ---------------------------------------------------------------------------

struct CountCase {
    const char* name;
    MissionType type;
    Types::Type floatKind;      // PUMPFLOAT
    fp::ServerTypes::Type worker;  // HIRESERVER
    // Raises the game event under test, mostly through the hooks the manager has taken.
    std::function<void(BareTasks&)> event;
    // The amount the task must show after that one event, starting from 0.
    int counted;
};

std::string countCaseName(const ::testing::TestParamInfo<CountCase>& info) { return fptest::caseName(info.param.name); }

class TaskCounting : public ::testing::TestWithParam<CountCase> {};

TEST_P(TaskCounting, CountsOnlyEventsOfTheCurrentTasksKind) {
    const CountCase& c = GetParam();
    // The goal of 1000 is far above the largest event, 35, so no case completes its task;
    // completing it would move on and set the count back to 0.
    ProgressMission m = mission(1, c.type, 1000);
    // Both fields are filled for each kind of task, though only pump and hire tasks depend on
    // them; the other rows of the table carry fillers.
    m.floatTypeForPump = c.floatKind;
    m.serverType = c.worker;
    BareTasks bare({m});
    // Without a current task nothing would count, and the cases that expect 0 would pass for the
    // wrong reason.
    ASSERT_TRUE(bare.tasks->hasMission);
    c.event(bare);
    EXPECT_EQ(bare.tasks->currentAmount, c.counted);
}

const auto serveOne = [](BareTasks&) { fp::Consumer::CustomerServed(1); };
const auto serveVip = [](BareTasks&) { fp::Consumer::VipCustomerServed(); };

// Most kinds have a row for an event that counts and one for an event that must not. A customer
// report counts once whatever number it carries, so `CustomerServed(3)` adds 1, while money adds
// its full amount, 35. For the hire task, `Hire(1)` matches the `PUMPER` worker and `Hire(0)` does
// not.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TaskCounting,
    ::testing::Values(
        CountCase{"serve task, a customer rode", MissionType::CUSTOMERSERVE, Types::SINGLERING,
                  fp::ServerTypes::CARRIER, serveOne, 1},
        CountCase{"serve task, three partners report once", MissionType::CUSTOMERSERVE, Types::SINGLERING,
                  fp::ServerTypes::CARRIER, [](BareTasks&) { fp::Consumer::CustomerServed(3); }, 1},
        CountCase{"serve task, a VIP rode", MissionType::CUSTOMERSERVE, Types::SINGLERING, fp::ServerTypes::CARRIER,
                  serveVip, 0},
        CountCase{"VIP task, a VIP rode", MissionType::VIPSERVE, Types::SINGLERING, fp::ServerTypes::CARRIER,
                  serveVip, 1},
        CountCase{"VIP task, a customer rode", MissionType::VIPSERVE, Types::SINGLERING, fp::ServerTypes::CARRIER,
                  serveOne, 0},
        CountCase{"pump task, its kind pumped", MissionType::PUMPFLOAT, Types::TRIPLERING, fp::ServerTypes::CARRIER,
                  [](BareTasks& b) { fp::Producer::FloatPumped(b.item(Types::TRIPLERING)); }, 1},
        CountCase{"pump task, another kind pumped", MissionType::PUMPFLOAT, Types::TRIPLERING,
                  fp::ServerTypes::CARRIER, [](BareTasks& b) { fp::Producer::FloatPumped(b.item(Types::SINGLERING)); },
                  0},
        CountCase{"hire task, its worker hired", MissionType::HIRESERVER, Types::SINGLERING, fp::ServerTypes::PUMPER,
                  [](BareTasks&) { fp::HireServerHook::Hire(1); }, 1},
        CountCase{"hire task, another worker hired", MissionType::HIRESERVER, Types::SINGLERING,
                  fp::ServerTypes::PUMPER, [](BareTasks&) { fp::HireServerHook::Hire(0); }, 0},
        CountCase{"money task, 35 credited", MissionType::COLLECTMONEY, Types::SINGLERING, fp::ServerTypes::CARRIER,
                  [](BareTasks& b) { b.tasks->CollectedMoney(35); }, 35},
        CountCase{"money task, a customer rode", MissionType::COLLECTMONEY, Types::SINGLERING,
                  fp::ServerTypes::CARRIER, serveOne, 0}),
    countCaseName);

TEST(TaskProgress, ReachingTheGoalExactlyCompletesAndTheNextTaskOfTheLevelFollows) {
    // Task 7 needs two VIPs. The first leaves it current; the second brings the count to 2, which
    // is enough without going past the goal. Task 8 then starts from 0, and the next customer
    // makes it 1. No frame is run in between, so the change happens within the report itself.
    BareTasks bare({mission(7, MissionType::VIPSERVE, 2), mission(8, MissionType::CUSTOMERSERVE, 5)});
    fp::Consumer::VipCustomerServed();
    EXPECT_EQ(bare.tasks->currentMission.missionId, 7);
    fp::Consumer::VipCustomerServed();
    EXPECT_EQ(bare.tasks->currentMission.missionId, 8);
    EXPECT_EQ(bare.tasks->currentAmount, 0);
    fp::Consumer::CustomerServed(1);
    EXPECT_EQ(bare.tasks->currentAmount, 1);
}

// ---- a real ride with a partner -------------------------------------------------------------------

TEST(TaskProgress, AFloatWithAPartnerCountsTwoServedCustomers) {
    // The manager is added in the rig's set-up callback, with a goal of 5 so that two customers
    // cannot complete the task.
    fptest::CustomerRig rig({}, [](fptest::CustomerRig& r) {
        eng::Object& o = r.world().create("Tasks");
        o.add<fp::ProgressionManager>().allMissions = {mission(1, MissionType::CUSTOMERSERVE, 5)};
    });
    fp::ProgressionManager* tasks = fp::ProgressionManager::instance;
    ASSERT_NE(tasks, nullptr);
    // The rig watches the reports itself; they go on to the tasks as in the game.
    fp::Consumer::CustomerServed = [&rig, tasks](int n) {
        rig.served.push_back(n);
        tasks->CustomerServed(n);
    };
    const eng::Vec3 besideTop{-2, 0, 4};
    fp::Consumer& c = rig.customer(besideTop, 0.75f, Types::MULTIPLERING, true, 24);
    fp::Consumer& partner = rig.customer(besideTop + eng::Vec3(0, 0, -1), 1.25f, Types::SINGLERING, false);
    // The partner is tied to the rider's mission by hand. It stands one unit behind along z and
    // has no float of its own on the stack.
    c.mission->partners.emplace_back(&partner);
    rig.groupAtSlide({fp::BotTask{Types::MULTIPLERING, 1, 0}});
    rig.onStack(Types::MULTIPLERING);
    // The check is made by hand once the group has its task and the matching float lies on the
    // stack, since it is given the slide's stack to look through.
    rig.group->CheckMission(rig.slide->inputObjects);
    // The rider's turn toward the register marks the end of the ride; by then both reports must
    // have come in.
    ASSERT_TRUE(rig.runUntil([&] { return c.mission->state == fp::Mission::State::GOINGTOREGISTER; }, 40));
    // Each person is reported in a call of its own with the number 1. The count of 2 therefore
    // comes from two reports, not from one report of 2, which would add only 1.
    EXPECT_EQ(rig.served, (std::vector<int>{1, 1})) << "the partner, then the rider";
    EXPECT_EQ(tasks->currentAmount, 2);
}

// ---- the shipped level ------------------------------------------------------------------------------

// Without records the first run could choose no task; they are built before the choice.
TEST(TaskProgress, TheVeryFirstRunCountsFromItsFirstCustomer) {
    RunFolder folder;
    TaskPark park(folder, 1);
    ASSERT_TRUE(park.ready);
    fp::ProgressionManager* tasks = park.tasks();
    ASSERT_TRUE(tasks->hasMission);
    EXPECT_EQ(tasks->currentMission.missionId, 1);
    ASSERT_EQ(tasks->currentMission.missionType, MissionType::CUSTOMERSERVE);
    // Copied before anyone is served, because the last customer replaces `currentMission` with the
    // next task. Reading the goal from the table also keeps the test free of its exact number.
    const int goal = tasks->currentMission.neededAmount;
    // One short of the goal must leave the record untouched. The single customer after it
    // completes the record, opens the pop-up and starts task 2 from 0, all without another frame.
    park.serve(goal - 1);
    EXPECT_EQ(tasks->currentAmount, goal - 1);
    EXPECT_EQ(park.state(0), ProgressItemState::notcompleted);
    park.serve(1);
    EXPECT_EQ(park.state(0), ProgressItemState::completed);
    EXPECT_TRUE(park.shown("TaskPopup"));
    EXPECT_EQ(tasks->currentMission.missionId, 2);
    EXPECT_EQ(tasks->currentAmount, 0);
}

TEST(TaskProgress, MoneyCountsWhatTheWalletIsCreditedWithItsMultipliers) {
    RunFolder folder;
    // The level's money task comes third: the first two are claimed. The player walks into a pile
    // of the start money lying in front of it.
    TaskPark park(folder, 1, "none", "3 walkto StartMoneySpot\n9 move 0 0\n",
                  [](eng::PreferenceStore& p) { p.setString("ClaimedTasksWithAd", "1-2"); });
    ASSERT_TRUE(park.ready);
    fp::ProgressionManager* tasks = park.tasks();
    ASSERT_EQ(tasks->currentMission.missionType, MissionType::COLLECTMONEY);
    // Reaching the goal would change the task and set its count back to 0, and the comparison with
    // the wallet at the end would fail.
    tasks->currentMission.neededAmount = 1000;  // all of the start money counts toward it
    eng::Object* player = park.s.find("Player");
    ASSERT_NE(player, nullptr);
    auto* wallet = player->get<fp::PlayerInventory>();
    // Set by hand, with the wallet read afterwards, so that only coins that arrive during the run
    // below are compared.
    player->get<fp::PlayerManager>()->moneyMultiple = 3;  // a money gift runs
    const int before = wallet->coin;
    // Runs well past the timeline's last line, at 9, which stops the walk.
    park.s.runTo(15);
    const int credited = wallet->coin - before;
    // With nothing picked up, the two checks below would hold trivially, as 0 divides by 3 and
    // equals an untouched count.
    ASSERT_GT(credited, 0);
    EXPECT_EQ(credited % 3, 0) << "every note counts three times";
    // The task gets the amount after the multiplier: if notes worth 20 were picked up, both the
    // wallet and the task would rise by 60.
    EXPECT_EQ(tasks->currentAmount, credited);
}

// A save written before a task was added to the table lacks its record: not done, not out of range.
TEST(TaskRecords, ASavedListShorterThanTheTableReadsTheMissingTasksAsNotDone) {
    RunFolder folder;
    // Only the first task has a record here, and the stored key below names the same task as
    // claimed.
    tasktest::writeSave(folder, R"({"isGameSaved":true,"progressGiftData":[{"progressID":1,"state":3}]})");
    TaskPark park(folder, 1, "none", "", [](eng::PreferenceStore& p) { p.setString("ClaimedTasksWithAd", "1"); });
    ASSERT_TRUE(park.ready);
    fp::ProgressionManager* tasks = park.tasks();
    const auto& records = fp::AutoSave::instance->_progressGiftData;
    // Loading must have filled the list up to the table's length, because rows and records are
    // matched by index.
    ASSERT_EQ(records.size(), tasks->allMissions.size());
    EXPECT_EQ(park.state(0), ProgressItemState::claimWithAd);
    for (std::size_t i = 1; i < records.size(); ++i) {
        // The added records take their ids from the table in its own order, so record `i` still
        // belongs to task `i`.
        EXPECT_EQ(records[i].progressID, tasks->allMissions[i].missionId);
        EXPECT_EQ(park.state(i), ProgressItemState::notcompleted) << i;
    }
    ASSERT_TRUE(tasks->hasMission);
    // Task 1 is claimed, so the choice falls on the first of the added records.
    EXPECT_EQ(tasks->currentMission.missionId, 2);
}

}  // namespace
