/*
 * Checks how the trash empties a bearer's stack. Each test loads the inventory through the rig,
 * places the bearer at the trash and advances time, then compares what is still carried with what
 * was switched off. The rig's `standingStill` flag decides whether being there starts a throw.
 */
#include <gtest/gtest.h>

#include "tests/production/ProductionRig.h"

namespace {

using fp::Types;
using prodtest::RigEngine;

TEST(Trash, ThrowsTheCarriedItemsTopFirstWhileTheBearerStandsStill) {
    RigEngine t;
    auto& rig = t.rig;
    fp::ObjectType* bottom = rig.give(Types::BOX);
    fp::ObjectType* middle = rig.give(Types::SINGLERING);
    fp::ObjectType* top = rig.give(Types::BOX);
    // Kept from before the throw, to compare with the item's size once it has landed.
    const eng::Vec3 scale = top->object().localScale();

    // Cleared before the bearer arrives, so that no frame in the zone counts as standing still.
    rig.zoneUser->standingStill = false;
    rig.standAt(prodtest::kTrashAt);
    rig.seconds(0.5);
    EXPECT_EQ(rig.inventory->items.size(), 3u) << "walking through throws nothing";

    rig.zoneUser->standingStill = true;
    rig.frames(2);
    ASSERT_EQ(rig.inventory->items.size(), 2u);
    EXPECT_EQ(rig.inventory->items.back().get(), middle) << "the top item goes first";
    EXPECT_TRUE(rig.trash->isDeleting);
    EXPECT_EQ(top->object().parent(), nullptr);

    // At 0.4 s per throw, the first has landed and the second is in flight: one effect played, one
    // item left.
    rig.seconds(0.45);  // one throw: 0.2 s up, 0.2 s down
    EXPECT_FALSE(top->object().activeSelf());
    EXPECT_EQ(top->object().localScale(), scale) << "back to its size for the next use";
    EXPECT_EQ(rig.trashEffect->playCount(), 1);
    EXPECT_EQ(rig.inventory->items.size(), 1u) << "the next throw started";

    // Covers the rest of the second throw and the whole third.
    rig.seconds(1.0);
    EXPECT_TRUE(rig.inventory->items.empty());
    EXPECT_FALSE(middle->object().activeSelf());
    EXPECT_FALSE(bottom->object().activeSelf());
    EXPECT_EQ(rig.trashEffect->playCount(), 3);

    t.stop();
    std::vector<std::string> names;
    for (auto& e : fptest::eventsOfType(t.dir.path / "events.jsonl", "event")) names.push_back(e["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"level1-ThrowItemOnTrash-Box", "level1-ThrowItemOnTrash-Float",
                                               "level1-ThrowItemOnTrash-Box"}));
}

TEST(Trash, NeverThrowsCarriedMoneyNotes) {
    RigEngine t;
    auto& rig = t.rig;
    fp::ObjectType* box = rig.give(Types::BOX);
    fp::ObjectType* noteBelow = rig.give(Types::BOX);
    // Retyped after being given as a box, so only the type sets it apart.
    noteBelow->type = Types::Money;  // a carried money note
    fp::ObjectType* noteOnTop = rig.give(Types::BOX);
    noteOnTop->type = Types::Money;

    rig.zoneUser->standingStill = true;
    rig.standAt(prodtest::kTrashAt);
    // Time for about five throws, so the notes stay by rule and not for lack of time.
    rig.seconds(2.0);
    ASSERT_EQ(rig.inventory->items.size(), 2u) << "only the box went";
    EXPECT_FALSE(box->object().activeSelf());
    // The box came from beneath both notes, which keep their order.
    EXPECT_EQ(rig.inventory->items[0].get(), noteBelow);
    EXPECT_EQ(rig.inventory->items[1].get(), noteOnTop);
    EXPECT_TRUE(noteOnTop->object().activeSelf());
    EXPECT_FALSE(rig.trash->isDeleting) << "a stack of notes only is left alone";
    EXPECT_EQ(rig.trashEffect->playCount(), 1);
}

}  // namespace
