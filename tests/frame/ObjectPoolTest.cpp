/*
 * Checks how the pool copies its templates when it wakes and how it hands the copies out, and also
 * the item kind names and the text made from a position. The pool tests share PoolFixture and
 * steer the pool through the copies' active state: an inactive copy is free, an active one is in
 * use. Handing out a free copy does not reserve it; the caller does that by activating it.
 */
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "frame/ObjectPool.h"
#include "frame/ObjectType.h"
#include "frame/PositionText.h"
#include "frame/Types.h"
#include "FrameTestSupport.h"

namespace {

using fp::ObjectPool;
using fptest::FrameEngine;

// A pool with templates at indices 2 (effect) and 3 (money), two copies of each, and one money
// mover template with one copy. Templates are kept inactive, as in the scenes.
struct PoolFixture : FrameEngine {
    ObjectPool* pool = nullptr;
    eng::Object* money = nullptr;
    PoolFixture() {
        // The templates hang under an inactive parent, so they are not live in the world
        // themselves.
        eng::Object& templates = world().create("Templates", nullptr, false);
        auto make = [&](const char* name) {
            eng::Object& t = world().create(name, &templates);
            // Set on the template so that a copy can show that component values are carried over.
            t.add<fp::ObjectType>().type = fp::Types::Money;
            return &t;
        };
        eng::Object* effect = make("Effect");
        money = make("Money");
        eng::Object* mover = make("Mover");
        // The pool makes its copies when it wakes, so it stays inactive until the lists below are
        // filled.
        eng::Object& p = world().create("Pool", nullptr, false);
        pool = &p.add<ObjectPool>();
        // Entry i here goes with entry i of amountPool. The null entries keep their place, so
        // Effect stays at index 2 and Money at 3, and lists 0 and 1 stay empty.
        pool->objects = {nullptr, nullptr, effect, money};
        pool->amountPool = {0, 0, 2, 2};
        pool->moneys = {mover};
        pool->amountPoolForMoney = {1};
        pool->floatRings = {effect, money};
        p.setActive(true);
    }
    // Returns the pool's own list, not a copy, so the tests see it grow and change order.
    std::vector<eng::Ref<eng::Object>>& list(int i) { return pool->lists[static_cast<std::size_t>(i)]; }
};

TEST(ObjectPool, WakeMakesTheCopiesDeactivatedUnderThePool) {
    PoolFixture f;
    EXPECT_EQ(ObjectPool::SharedInstance, f.pool);
    EXPECT_TRUE(f.pool->isNotEnough);
    ASSERT_EQ(f.pool->lists.size(), 4u);
    EXPECT_TRUE(f.list(0).empty());
    ASSERT_EQ(f.list(3).size(), 2u);
    for (auto& c : f.list(3)) {
        EXPECT_FALSE(c->activeSelf());
        EXPECT_EQ(c->parent(), &f.pool->object());
        EXPECT_EQ(c->get<fp::ObjectType>()->type, fp::Types::Money);
    }
    EXPECT_EQ(f.pool->allFloatRings.size(), 2u);
    // Each float ring template gets a list, but no copies are made for it at wake.
    EXPECT_TRUE(f.pool->allFloatRings[0].empty());
    ASSERT_EQ(f.pool->allMoneys.size(), 1u);
    EXPECT_EQ(f.pool->allMoneys[0].size(), 1u);
    EXPECT_FALSE(f.pool->allMoneys[0][0]->activeSelf());
}

TEST(ObjectPool, HandsOutTheFirstInactiveCopyStillInactiveAndOutOfSight) {
    PoolFixture f;
    eng::Object* first = f.list(3)[0].get();
    eng::Object* o = f.pool->GetPooledObject(3);
    EXPECT_EQ(o, first);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->position(), eng::Vec3(100, 100, 100));
    // Only activation takes the copy out of the free ones; without it the next call would find the
    // same copy again.
    o->setActive(true);
    EXPECT_EQ(f.pool->GetPooledObject(3), f.list(3)[1].get());
}

TEST(ObjectPool, AnExhaustedListGrowsByAnActiveCopy) {
    PoolFixture f;
    for (auto& c : f.list(3)) c->setActive(true);
    eng::Object* o = f.pool->GetPooledObject(3);
    ASSERT_NE(o, nullptr);
    // A copy made on demand comes active, unlike a free one from the list, so a caller can't rely
    // on getting an inactive object.
    EXPECT_TRUE(o->activeSelf());
    ASSERT_EQ(f.list(3).size(), 3u);
    EXPECT_EQ(f.list(3)[2].get(), o);
}

TEST(ObjectPool, RecyclingTheOldestShownCopy) {
    PoolFixture f;
    // A copy of the list, to show that a call with no active copy changes neither its members nor
    // their order.
    const auto before = f.list(3);
    EXPECT_EQ(f.pool->GetPooledActiveObject(3), nullptr);
    EXPECT_EQ(f.list(3), before);

    eng::Object* a = f.list(3)[0].get();
    eng::Object* b = f.list(3)[1].get();
    a->setActive(true);
    b->setActive(true);
    // The list order serves as age: the first active copy is hidden and moved to the end, so [a,
    // b] becomes [b, a] and b is the next to be recycled.
    EXPECT_EQ(f.pool->GetPooledActiveObject(3), a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(f.list(3)[0].get(), b);
    EXPECT_EQ(f.list(3)[1].get(), a);
}

TEST(ObjectPool, AnEffectShowsForItsDelayThenHides) {
    PoolFixture f;
    eng::Object* e = f.pool->GetPooledEffect(2, 2.0f);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->activeSelf());
    // 3 x 0.5 = 1.5 s is short of the delay; the fourth frame reaches exactly 2 s, and that
    // already hides the effect.
    f.frames(3, 0.5f);
    EXPECT_TRUE(e->activeSelf());
    f.frames(1, 0.5f);
    EXPECT_FALSE(e->activeSelf());
}

TEST(ObjectPool, MoneyMoversComeFromTheirOwnLists) {
    PoolFixture f;
    // The index counts in moneys, not in objects: 0 is valid here although objects[0] has no
    // template.
    eng::Object* m = f.pool->GetMoney(0);
    EXPECT_EQ(m, f.pool->allMoneys[0][0].get());
    EXPECT_FALSE(m->activeSelf());
    m->setActive(true);
    eng::Object* n = f.pool->GetMoney(0);
    ASSERT_NE(n, nullptr);
    EXPECT_NE(n, m);
    EXPECT_EQ(f.pool->allMoneys[0].size(), 2u);
}

TEST(ObjectPool, AnIndexWithoutATemplateGivesNothing) {
    PoolFixture f;
    ::testing::internal::CaptureStderr();
    // Covers each way to miss: a null template (0), an index past the end (21, 40, and 1 for the
    // single mover) and a negative one.
    EXPECT_EQ(f.pool->GetPooledObject(0), nullptr);
    EXPECT_EQ(f.pool->GetPooledObject(21), nullptr);
    EXPECT_EQ(f.pool->GetPooledEffect(-1, 1.0f), nullptr);
    EXPECT_EQ(f.pool->GetMoney(1), nullptr);
    EXPECT_EQ(f.pool->GetPooledActiveObject(40), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("GetPooledObject(21)"), std::string::npos) << err;
}

TEST(ItemKinds, NamesAndValuesFollowTheEnumeration) {
    EXPECT_EQ(fp::Types::DEFLATED_pink, 0);
    EXPECT_EQ(fp::Types::Type::UNICORN, 8);
    EXPECT_EQ(fp::Types::name(fp::Types::BOX), "BOX");
    EXPECT_EQ(fp::Types::name(fp::Types::DEFLATED_blue), "DEFLATED_blue");
    // 9 is one past UNICORN; a value outside the enumeration gives an empty name.
    EXPECT_EQ(fp::Types::name(static_cast<fp::Types::Type>(9)), "");
    for (int i = 0; i < fp::Types::kCount; ++i) {
        const auto t = static_cast<fp::Types::Type>(i);
        EXPECT_EQ(fp::Types::fromName(fp::Types::name(t)), t);
    }
    // Names are matched with their case.
    EXPECT_FALSE(fp::Types::fromName("box").has_value());
}

TEST(PositionText, OneDecimalPerCoordinateRoundedFromTheExactValue) {
    EXPECT_EQ(fp::positionText(eng::Vec3(3.04f, 0, -1.26f)), "(3.0, 0.0, -1.3)");
    EXPECT_EQ(fp::positionText(eng::Vec3(12, 0.5f, -3.3f)), "(12.0, 0.5, -3.3)");
    EXPECT_EQ(fp::coordinateText(-0.04f), "0.0");  // no "-0.0"
    // 0.25 has an exact binary form, so this is a true tie and not a rounding accident.
    EXPECT_EQ(fp::coordinateText(0.25f), "0.3");    // an exact half goes away from zero
    EXPECT_EQ(fp::coordinateText(-0.25f), "-0.3");
    EXPECT_EQ(fp::coordinateText(0.35f), "0.3");    // 0.35f is a little below 0.35
    EXPECT_EQ(fp::coordinateText(-120.96f), "-121.0");
}

TEST(PositionText, UsesTheWorldPosition) {
    FrameEngine f;
    eng::Object& parent = f.world().create("Parent");
    parent.setPosition(eng::Vec3(10, 0, 0));
    eng::Object& child = f.world().create("Child", &parent);
    // The world position is 10 + 2.5 = 12.5 in x, where the local one would give 2.5. As a float,
    // -0.05 lies slightly further from zero than -0.05, so it rounds to -0.1.
    child.setLocalPosition(eng::Vec3(2.5f, 1, -0.05f));
    EXPECT_EQ(fp::positionText(child), "(12.5, 1.0, -0.1)");
}

}  // namespace
