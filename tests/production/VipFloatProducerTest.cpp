#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/JoystickMovement.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/World.h"
#include "frame/ObjectType.h"
#include "production/VipFloatProducer.h"
#include "tests/CaseName.h"
#include "tests/player/PlayerRig.h"

namespace {

using fp::Types;
using fp::VipFloatProducer;
using fptest::PlayerRig;

const eng::Vec3 kPumpAt{0, 0, 10};
const eng::Vec3 kWaitLocal{0, 0, -2};  // pumpWaitPos, in front of the pump: (0, 0, 8)
constexpr float kHandleY = 1.5f;
constexpr float kFrameSlack = 4 * PlayerRig::kStep;  // seconds a timed sequence may end late at 0.02 s frames

// The real player beside a VIP pump whose zone (a 6 × 6 box around pumpWaitPos) it is told to
// stand in or walk through with the joystick.
struct VipRig : PlayerRig {
    VipFloatProducer* pump = nullptr;
    eng::Object* handle = nullptr;
    eng::Object* deflated = nullptr;
    eng::Object* waitPos = nullptr;
    eng::Animator* playerAnim = nullptr;

    VipRig() {
        eng::Object& unicorn = world().create("FloatUnicorn", nullptr, false);
        auto& kind = unicorn.add<fp::ObjectType>();
        kind.type = Types::UNICORN;
        kind.objectHeight = 0.6f;

        eng::Object& p = world().create("VipPump", nullptr, false);
        p.setPosition(kPumpAt);
        p.add<eng::AudioSource>();
        pump = &p.add<VipFloatProducer>();
        auto part = [&](const char* name, eng::Vec3 local) -> eng::Object& {
            eng::Object& o = world().create(name, &p);
            o.setLocalPosition(local);
            return o;
        };
        eng::Object& zone = part("VipPumpZone", kWaitLocal);
        zone.tag = "VipPumpArea";
        auto& c = zone.add<eng::BoxCollider>();
        c.isTrigger = true;
        c.size = eng::Vec3(6, 2, 6);
        waitPos = &part("WaitPos", kWaitLocal);
        pump->pumpWaitPos = waitPos;
        pump->pumpPos = &part("Pump", {0, 0, 0});
        handle = &part("Handle", {0, kHandleY, 0});
        pump->pumpHandle = handle;
        deflated = &part("DeflatedUnicorn", {0, 1, 0});
        pump->inputObject = deflated;
        pump->outputObject = &kind;
        pump->spawnPos = &part("Spawn", {0, 1, -1});
        eng::Object& fx = part("Fx", {5, 5, 5});
        pump->particleEffect = &fx.add<eng::ParticleEffect>();
        pump->particleEffect->playOnAwake = false;
        pump->pumpSound = "pump";
        p.setActive(true);
    }

    // The player at `at` (standing still), its body a child with an animator.
    void spawnAt(eng::Vec3 at) {
        spawnPlayer(at, [this](fp::PlayerInventory&, fp::PlayerManager& pm) {
            eng::Object& body = world().create("Body", &pm.object());
            playerAnim = &body.add<eng::Animator>();
            pm.child = &body;
        });
    }

    int unicorns() const {
        int n = 0;
        for (auto& item : inv->items)
            if (item && item->type == Types::UNICORN) ++n;
        return n;
    }
    bool controlled() const { return !move->enabled(); }

    // Frames until `done` or `limit` seconds; the seconds it took (limit + 1 when never).
    template <class F>
    float runUntil(F done, float limit) {
        for (float t = 0; t <= limit; t += kStep) {
            if (done()) return t;
            run(kStep);
        }
        return limit + 1;
    }
};

struct Stand {
    const char* name;
    eng::Vec3 at;   // the player's start, standing still in the zone
    float walk;     // d ÷ 5 seconds
};

void PrintTo(const Stand& s, std::ostream* os) { *os << s.name; }

class VipPumpSequence : public ::testing::TestWithParam<Stand> {};

TEST_P(VipPumpSequence, TakesThePlayerOverAndHandsOneUnicornAfterThreePointOneSecondsPlusTheWalk) {
    VipRig rig;
    rig.spawnAt(GetParam().at);
    ASSERT_LT(rig.runUntil([&] { return rig.pump->isPumping; }, 0.1f), 0.1f) << "standing still in the zone starts it";
    EXPECT_FALSE(rig.pump->isActive);
    EXPECT_TRUE(rig.controlled());

    // Each wait ends on the first frame at or after its time, so the sequence's eight waits may
    // each end up to a frame late, and a zero-length walk still waits one frame.
    const float handOver = 3.1f + GetParam().walk;
    const float t = rig.runUntil([&] { return rig.unicorns() > 0; }, 6.0f);
    EXPECT_GE(t, handOver - VipFloatProducer::kHandOver - 1e-3f) << "the float joins the stack, then flies 0.1 s";
    EXPECT_LT(t, handOver - VipFloatProducer::kHandOver + kFrameSlack);
    EXPECT_FALSE(rig.deflated->activeSelf()) << "the deflated unicorn is gone while none is offered";
    const float back = t + rig.runUntil([&] { return !rig.controlled(); }, 1.0f);
    EXPECT_GE(back, handOver - 1e-3f);
    EXPECT_LT(back, handOver + kFrameSlack);
    EXPECT_FALSE(rig.pump->isPumping);

    EXPECT_EQ(rig.unicorns(), 1);
    EXPECT_EQ(rig.inv->items.size(), 1u);
    EXPECT_EQ(rig.inv->items.back()->object().parent(), rig.holder);
    const eng::Vec3 stood = rig.player->position();
    EXPECT_NEAR(stood.x, rig.waitPos->position().x, 1e-3f);
    EXPECT_NEAR(stood.z, rig.waitPos->position().z, 1e-3f);
    EXPECT_EQ(rig.playerAnim->triggerCount("StartPumping"), 1);
    EXPECT_EQ(rig.playerAnim->triggerCount("FinishedPumping"), 1);
    // The character ends facing the pump, which stands north of pumpWaitPos.
    EXPECT_GT(rig.player->forward().z, 0.99f);
}

INSTANTIATE_TEST_SUITE_P(VipPump, VipPumpSequence,
                         ::testing::Values(Stand{"already at the pump", kPumpAt + kWaitLocal, 0.0f},
                                           Stand{"two units away", kPumpAt + kWaitLocal + eng::Vec3(2, 0, 0), 0.4f}),
                         [](const auto& info) { return fptest::caseName(info.param.name); });

TEST(VipPump, OffersTheNextFloatFiveSecondsAfterTheHandOver) {
    VipRig rig;
    rig.spawnAt(kPumpAt + kWaitLocal);
    rig.runUntil([&] { return rig.pump->isPumping; }, 0.1f);
    rig.runUntil([&] { return !rig.controlled(); }, 4.0f);
    ASSERT_EQ(rig.unicorns(), 1);

    // The player stays in the zone with room the whole time.
    const float offered = rig.runUntil([&] { return rig.pump->isActive; }, 7.0f);
    EXPECT_GE(offered, VipFloatProducer::kRest - 1e-3f);
    EXPECT_LT(offered, VipFloatProducer::kRest + kFrameSlack);
    EXPECT_TRUE(rig.deflated->activeSelf());
    EXPECT_LE(rig.runUntil([&] { return rig.pump->isPumping; }, 0.1f), 0.04f);
    rig.runUntil([&] { return !rig.pump->isPumping; }, 4.0f);
    EXPECT_EQ(rig.unicorns(), 2);
}

// The handle moves between absolute heights: after each float it rests where it started.
TEST(VipPump, HandleRestsAtItsOwnHeightAfterEveryFloat) {
    VipRig rig;
    rig.spawnAt(kPumpAt + kWaitLocal);
    for (int k = 1; k <= 3; ++k) {
        float lowest = kHandleY;
        rig.runUntil([&] { return rig.pump->isPumping; }, 6.0f);
        rig.runUntil([&] {
            lowest = std::min(lowest, rig.handle->localPosition().y);
            return !rig.pump->isPumping;
        }, 4.0f);
        rig.run(0.5f);
        EXPECT_NEAR(lowest, kHandleY - VipFloatProducer::kHandleDrop, 0.02f) << "float " << k;
        EXPECT_NEAR(rig.handle->localPosition().y, kHandleY, 1e-4f) << "float " << k;
    }
    EXPECT_EQ(rig.unicorns(), 3);
}

struct Passing {
    const char* name;
    bool walk;     // hold the joystick across the zone instead of standing in it
    int carried;   // items on the stack before (capacity 5)
};

void PrintTo(const Passing& p, std::ostream* os) { *os << p.name; }

class VipPumpIdle : public ::testing::TestWithParam<Passing> {};

TEST_P(VipPumpIdle, StartsNothing) {
    VipRig rig;
    const Passing& c = GetParam();
    rig.spawnAt(c.walk ? kPumpAt + kWaitLocal + eng::Vec3(-6, 0, 0) : kPumpAt + kWaitLocal);
    for (int i = 0; i < c.carried; ++i) rig.carry(Types::BOX);
    if (c.walk) rig.input().setJoystick(eng::Vec2(1, 0));
    for (int i = 0; i < 150; ++i) {
        rig.run(PlayerRig::kStep);
        ASSERT_FALSE(rig.pump->isPumping) << "step " << i;
    }
    if (c.walk) {
        EXPECT_GT(rig.player->position().x, 4.0f) << "it walked right through the zone";
    }
    EXPECT_TRUE(rig.pump->isActive);
    EXPECT_TRUE(rig.move->enabled());
    EXPECT_EQ(rig.unicorns(), 0);
}

INSTANTIATE_TEST_SUITE_P(VipPump, VipPumpIdle,
                         ::testing::Values(Passing{"walking through", true, 0}, Passing{"full stack", false, 5}),
                         [](const auto& info) { return fptest::caseName(info.param.name); });

TEST(VipPump, GivesControlBackWhenItGoesAwayMidSequence) {
    VipRig rig;
    rig.spawnAt(kPumpAt + kWaitLocal);
    rig.runUntil([&] { return rig.pump->isPumping; }, 0.1f);
    rig.run(1.0f);  // the float is made, not yet handed over
    ASSERT_TRUE(rig.controlled());
    rig.pump->object().setActive(false);
    EXPECT_TRUE(rig.move->enabled());
    EXPECT_FALSE(rig.pump->isPumping);
    rig.run(4.0f);
    EXPECT_EQ(rig.unicorns(), 0);
    EXPECT_NEAR(rig.handle->localPosition().y, kHandleY, 1e-4f);
    rig.pump->object().setActive(true);
    EXPECT_TRUE(rig.pump->isActive) << "offered again";
    EXPECT_LE(rig.runUntil([&] { return rig.pump->isPumping; }, 0.1f), 0.04f);
}

}  // namespace
