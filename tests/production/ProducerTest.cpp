#include <gtest/gtest.h>

#include "engine/PreferenceStore.h"
#include "frame/Keys.h"
#include "tests/production/ProductionRig.h"

namespace {

using fp::Types;
using prodtest::kPumpKey;
using prodtest::RigEngine;

// Stores the pump's stacks before the level starts.
auto storedStacks(int input, int output, int inWork = 0) {
    return [=](eng::Engine& e) {
        e.prefs().setInt(kPumpKey + "OldInput", input);
        e.prefs().setInt(kPumpKey + "OldOutput", output);
        e.prefs().setInt(kPumpKey + "Proccessing", inWork);
    };
}

TEST(PumpProducer, StartsFromTheStoredRecordOrTheDefaults) {
    struct Case {
        const char* record;  // stored P+"Prod"; nullptr: none
        bool bonus;
        int level, in, out;
        float seconds;
        std::size_t boxes, floats;
        const char* bubble;
    };
    const Case cases[] = {
        {nullptr, false, 0, 3, 3, 3.5f, 0, 0, "0/3"},
        {"2_5_4_20", false, 2, 5, 4, 2.0f, 0, 0, "0/5"},
        {"nonsense", false, 0, 3, 3, 3.5f, 0, 0, "0/3"},
        // A bonus level starts every pump with 10 and 10; the bubble clamps the count it shows.
        {nullptr, true, 0, 3, 3, 3.5f, 10, 10, "3/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record ? c.record : (c.bonus ? "bonus" : "default"));
        prodtest::Options opt;
        opt.bonusLevel = c.bonus;
        RigEngine t(opt, [&](eng::Engine& e) {
            if (c.record) e.prefs().setString(kPumpKey + "Prod", c.record);
            e.prefs().setInt(kPumpKey + "OldInput", 1);  // overwritten in a bonus level
        });
        fp::Producer& pump = *t.rig.pump;
        EXPECT_EQ(pump.level, c.level);
        EXPECT_EQ(pump.inputCapacity, c.in);
        EXPECT_EQ(pump.outputCapacity, c.out);
        EXPECT_FLOAT_EQ(pump.productionTime, c.seconds);
        if (!c.bonus) continue;
        EXPECT_EQ(pump.inputObjects.size(), c.boxes);
        EXPECT_EQ(pump.outputObjects.size(), c.floats);
        EXPECT_EQ(t.rig.bubbleText->text, c.bubble);
        EXPECT_TRUE(pump.isOutputCapacityFull);
        EXPECT_EQ(t.rig.stored("OldInput"), 10);
    }
    RigEngine fresh;
    EXPECT_EQ(fresh.rig.bubbleText->text, "0/3");
}

TEST(PumpProducer, TakesTheHighestBoxesOneAtATimeAndLeavesTheFloats) {
    RigEngine t({}, storedStacks(0, 3));  // a full output keeps the boxes waiting
    auto& rig = t.rig;
    rig.give(Types::BOX);
    rig.give(Types::SINGLERING);
    rig.give(Types::BOX);
    fp::ObjectType* top = rig.give(Types::SINGLERING);
    rig.seconds(0.6);  // canProduce from 0.5 s
    ASSERT_TRUE(rig.pump->canProduce);

    rig.standAt(rig.inputArea->position());
    rig.frames(2);  // the first physics step starts one take-in
    EXPECT_EQ(rig.carried(Types::BOX), 1) << "the higher box went first";
    EXPECT_TRUE(rig.pump->addingObject);
    EXPECT_TRUE(rig.pump->inputObjects.empty()) << "a box joins the stack when its 0.1 s move ends";

    rig.seconds(0.5);
    EXPECT_EQ(rig.carried(Types::BOX), 0);
    EXPECT_EQ(rig.pump->inputObjects.size(), 2u);
    ASSERT_EQ(rig.inventory->items.size(), 2u);
    EXPECT_EQ(rig.inventory->items.back().get(), top) << "floats stay where they were";
    EXPECT_EQ(rig.stored("OldInput"), 2);
    EXPECT_EQ(rig.bubbleText->text, "2/3");
    // The stack rises by the square of the padded box height: (0.4 + 0.05)² per box.
    const eng::Vec3 base = rig.pump->inputPos->position();
    EXPECT_NEAR(rig.pump->inputObjects[1]->object().position().y - base.y, 0.2025f, 1e-4);
    EXPECT_FALSE(rig.pump->isMachineActive) << "paused: the output is full";
}

TEST(PumpProducer, ConvertsOneBoxAtATimeWithTheProductionTimings) {
    struct Case {
        float reward;   // GameManager::prodMultipleReward
        double cycle;   // seconds from one unboxing's start to the next: 0.85 + T + pumpTimer + 0.1
    };
    for (const Case c : {Case{1.0f, 4.95}, Case{0.5f, 3.2}}) {
        SCOPED_TRACE(c.reward);
        prodtest::Options opt;
        opt.prodMultipleReward = c.reward;
        RigEngine t(opt, storedStacks(3, 0));
        auto& rig = t.rig;
        fp::Producer& pump = *rig.pump;
        const double t0 = t.engine->time().time;
        auto runTo = [&](double s) {
            while (t.engine->time().time - t0 < s) rig.frames(1);
        };

        runTo(0.55);  // the first unboxing starts as the pump may work (0.5 s)
        EXPECT_TRUE(pump.isMachineActive);
        EXPECT_TRUE(pump.isProducing);
        EXPECT_EQ(pump.inputObjects.size(), 2u) << "one box in work at a time";
        EXPECT_EQ(rig.stored("Proccessing"), 1);
        EXPECT_EQ(rig.stored("OldInput"), 2);
        EXPECT_EQ(rig.bubbleText->text, "2/3");

        const double firstDone = 0.5 + c.cycle;
        runTo(firstDone - 0.15);
        EXPECT_TRUE(pump.outputObjects.empty());
        EXPECT_FALSE(pump.isProducing) << "cleared at the end of the stroke";
        EXPECT_EQ(pump.inputObjects.size(), 2u);
        runTo(firstDone + 0.15);
        ASSERT_EQ(pump.outputObjects.size(), 1u);
        EXPECT_EQ(pump.outputObjects[0]->type, Types::SINGLERING);
        EXPECT_EQ(rig.stored("OldOutput"), 1);
        EXPECT_EQ(pump.inputObjects.size(), 1u) << "the next unboxing began at once";
        EXPECT_EQ(rig.stored("Proccessing"), 1);
        EXPECT_NEAR(pump.outputObjects[0]->object().position().y - pump.outputArea->position().y, 0.1f, 1e-4);

        runTo(0.5 + 3 * c.cycle + 0.15);
        EXPECT_EQ(pump.outputObjects.size(), 3u);
        EXPECT_TRUE(pump.isOutputCapacityFull);
        EXPECT_EQ(rig.stored("Proccessing"), 0);
        EXPECT_EQ(rig.bubbleText->text, "0/3");
        // Ordinary floats stand 0.36 apart (offSet 0.3 × 1.2) from 0.1 above the anchor.
        EXPECT_NEAR(pump.outputObjects[2]->object().position().y - pump.outputArea->position().y, 0.82f, 1e-4);
    }
}

TEST(PumpProducer, HandsFloatsOverWhileThereIsRoomAndResumesWhenOutputFrees) {
    RigEngine t({}, storedStacks(1, 3));
    auto& rig = t.rig;
    fp::Producer& pump = *rig.pump;
    rig.inventory->maxItem = 2;
    rig.seconds(1.0);
    ASSERT_TRUE(pump.isOutputCapacityFull);
    EXPECT_FALSE(pump.isMachineActive) << "three floats on an output of three: the box waits";
    EXPECT_EQ(pump.inputObjects.size(), 1u);

    rig.standAt(rig.outputArea->position());
    rig.seconds(1.0);
    EXPECT_EQ(rig.carried(Types::SINGLERING), 2) << "no more than the bearer's room";
    EXPECT_EQ(pump.outputObjects.size(), 1u);
    EXPECT_EQ(rig.stored("OldOutput"), 1);
    EXPECT_FALSE(pump.isOutputCapacityFull);
    EXPECT_TRUE(pump.isMachineActive) << "taking a float restarts the pump";
    for (auto& f : rig.inventory->items) EXPECT_EQ(f->object().parent(), rig.inventory->item.get());
}

TEST(PumpProducer, ReturnsTheBoxInWorkToTheInputAfterARestart) {
    prodtest::Options opt;
    opt.memoryPrefs = false;
    RigEngine t(opt);
    auto& rig = t.rig;

    // A real run: three boxes from the box area into the pump, one float out, the next in work.
    rig.standAt(prodtest::kBoxAreaAt);
    while (rig.carried(Types::BOX) < 3) rig.frames(1);
    rig.standAt(rig.inputArea->position());
    while (rig.carried(Types::BOX) > 0) rig.frames(1);
    rig.standAt(prodtest::kAway);
    while (rig.pump->outputObjects.empty()) rig.frames(1);
    rig.seconds(0.5);  // the second box is being unboxed
    ASSERT_TRUE(rig.pump->isMachineActive);
    ASSERT_EQ(rig.pump->inputObjects.size(), 1u);
    ASSERT_EQ(rig.stored("OldInput"), 1);
    ASSERT_EQ(rig.stored("OldOutput"), 1);
    ASSERT_EQ(rig.stored("Proccessing"), 1);

    t.stop();
    t.start(opt);  // the same data folder
    fp::Producer& pump = *t.rig.pump;
    EXPECT_EQ(pump.inputObjects.size(), 2u) << "the box in work is back on the input";
    EXPECT_EQ(t.rig.bubbleText->text, "2/3") << "one more than the stored input count";
    EXPECT_EQ(t.rig.stored("OldInput"), 1);
    ASSERT_EQ(pump.outputObjects.size(), 1u);
    EXPECT_EQ(pump.outputObjects[0]->type, Types::SINGLERING);
    EXPECT_FLOAT_EQ(pump.outputObjects[0]->anim->getFloat("animSpeed"), 10.0f) << "shown fully inflated";

    // ...and works from it again: an unboxing as soon as it may, a float 4.95 s later.
    t.rig.seconds(0.6);
    EXPECT_TRUE(pump.isMachineActive);
    EXPECT_EQ(pump.inputObjects.size(), 1u);
    t.rig.seconds(5.0);
    EXPECT_EQ(pump.outputObjects.size(), 2u);
}

TEST(PumpProducer, CountsTheReturnedBoxOnceWhenTheStackChangesBeforeItIsWorked) {
    // Restarted with a box in work and a full output: the box waits on the input, then one more is set down.
    prodtest::Options opt;
    opt.memoryPrefs = false;
    RigEngine t(opt, storedStacks(1, 3, 1));
    ASSERT_EQ(t.rig.pump->inputObjects.size(), 2u);
    t.rig.seconds(0.6);
    t.rig.give(Types::BOX);
    t.rig.standAt(t.rig.inputArea->position());
    t.rig.seconds(0.3);
    ASSERT_EQ(t.rig.pump->inputObjects.size(), 3u);
    EXPECT_EQ(t.rig.stored("OldInput"), 3);
    EXPECT_EQ(t.rig.stored("Proccessing"), 0);

    t.stop();
    t.start(opt);
    EXPECT_EQ(t.rig.pump->inputObjects.size(), 3u) << "no box comes back twice";
}

}  // namespace
