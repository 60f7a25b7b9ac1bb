/*
 * Exercises a stack of deflated rings: how it fills, grows and gives rings away. Each test builds
 * its own RingStack, whose constructor sets up the level and the stack, then calls `raw` directly.
 * `rawList` runs from bottom to top, so its back is the next ring to leave.
 */
#include <gtest/gtest.h>

#include "production/RawManager.h"
#include "tests/production/ProductionRig.h"

namespace {

using fp::Types;

// A ring stack beside the rig's level, filled at its start unless told otherwise.
struct RingStack {
    fp::RawManager* raw = nullptr;  // before `t`, whose set-up fills it in
    prodtest::RigEngine t;
    // The lambda runs while `t` is being constructed. Were `raw` declared after `t`, its nullptr
    // initializer would run later and wipe the pointer stored here.
    explicit RingStack(bool dontSpawnSingle, int capacity)
        : t({}, [&](eng::Engine& e) {
              eng::World& w = e.world();
              w.beginBatch();
              eng::Object& ring = w.create("DeflatedRing", nullptr, false);
              auto& kind = ring.add<fp::ObjectType>();
              kind.type = Types::DEFLATED_pink;
              kind.objectHeight = 0.2f;
              eng::Object& multi = w.instantiate(ring);
              multi.name = "DeflatedMulti";
              multi.get<fp::ObjectType>()->type = Types::DEFLATED_blue;
              eng::Object& stack = w.create("Rings");
              stack.setPosition(eng::Vec3(0, 0, 40));
              raw = &stack.add<fp::RawManager>();
              raw->singleDeflatedRing = &kind;
              raw->multiDeflatedRing = multi.get<fp::ObjectType>();
              raw->dontSpawnSingle = dontSpawnSingle;
              raw->inputCapacity = capacity;
              w.endBatch();
          }) {}
};

TEST(RawManager, StartsWithEightRingsOneHeightApartFromTheBase) {
    RingStack s(false, 10);
    s.t.rig.seconds(0.3);
    ASSERT_EQ(s.raw->rawList.size(), 8u);
    // Index 0 sits at 0.3 and, at 0.2 per ring, index 7 at 0.3 + 1.4 = 1.7.
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_NEAR(s.raw->rawList[k]->object().position().y, 0.3f + 0.2f * static_cast<float>(k), 1e-4) << k;

    RingStack none(true, 10);
    EXPECT_TRUE(none.raw->rawList.empty());
}

TEST(RawManager, ASpawnOfMultipleRingsRaisesTheCapacityAndFillsOnlyWhatFits) {
    RingStack s(false, 8);
    // The stack is full at 8 of 8, so rings fit only because the capacity rises too.
    s.raw->SpawnMultipleRing();
    EXPECT_EQ(s.raw->inputCapacity, 16);
    ASSERT_EQ(s.raw->rawList.size(), 16u);
    EXPECT_EQ(s.raw->rawList.back()->type, Types::DEFLATED_blue);

    s.raw->inputCapacity = 16;
    // A ring already in the stack serves as the offer; only the count matters here.
    fp::ObjectType& extra = *s.raw->rawList.front();
    s.raw->AddObject(extra);
    EXPECT_EQ(s.raw->rawList.size(), 16u) << "a full stack takes nothing";
}

TEST(RawManager, HandsTheTopRingToTheBearerOneAtATime) {
    RingStack s(false, 8);
    auto& rig = s.t.rig;
    fp::ObjectType* top = s.raw->rawList.back().get();
    s.raw->GetItem(*rig.inventory);
    s.raw->GetItem(*rig.inventory);  // still on its way: ignored
    ASSERT_EQ(rig.inventory->items.size(), 1u);
    EXPECT_EQ(rig.inventory->items[0].get(), top);
    EXPECT_EQ(top->object().parent(), rig.inventory->item.get());
    EXPECT_EQ(s.raw->rawList.size(), 7u);
    // Long enough for the first ring to arrive, after which the next request is accepted.
    rig.seconds(0.15);
    s.raw->GetItem(*rig.inventory);
    EXPECT_EQ(rig.inventory->items.size(), 2u);
}

}  // namespace
