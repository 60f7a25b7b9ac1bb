/*
 * Tests the player's pool at three levels: the ride itself, buying and restoring the pool, and the
 * rule that refuses bad paths when a scene is loaded. The ride tests build a small park with the
 * pool already owned, start a ride by standing in the zone or bumping into the entry, and step it
 * frame by frame into a log that one shared set of expectations judges. The purchase test walks
 * the player onto the priced zone and then reloads the park over the same stored data. The scene
 * tests write a small content folder and run the game on it from the command line, reading the
 * exit status and the error text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/JoystickMovement.h"
#include "engine/Rigidbody.h"
#include "tests/attractions/AttractionRig.h"
#include "tests/cli/CliRun.h"

namespace {

using attrtest::PoolParts;
using paytest::PayInRig;

// A level whose pool (id 1) was bought before and is restored at scene start; the player carries
// two floats on a holder of scale 0.83 and has a body with an animator.
struct PoolLevel {
    PayInRig rig{{}};
    PoolParts parts;
    eng::Object* body = nullptr;
    eng::Animator* anim = nullptr;
    eng::Object* entry = nullptr;  // a solid entry to bump into, when asked for

    // The hook keeps a pointer to this object, so a PoolLevel must not be copied or moved. It is
    // set before build, which needs it to add the pool, and the parts are valid only after that.
    explicit PoolLevel(bool withEntry = false) {
        rig.extend = [this, withEntry](PayInRig& r) {
            parts = attrtest::addPool(r);
            if (!withEntry) return;
            // A step on the ground in front of the zone, pushed about like any loose body.
            entry = &r.world().create("Steps", &parts.pool->object());
            // The entry carries the same tag as the pool's zone and is a child of the pool, so
            // touching it leads to the same pool.
            entry->tag = "PlayerPool";
            // The box is one unit deep, from z -3 to z -2, so a player coming from the origin
            // meets it well before the zone around z -6.
            entry->setPosition(eng::Vec3(0, 0.5f, -2.5f));
            entry->add<eng::BoxCollider>().size = eng::Vec3(1, 1, 1);
            entry->add<eng::Rigidbody>().useGravity = false;
        };
        // Written before build, so the pool is restored as bought and no money is needed.
        rig.prefs().setInt("AmusementPoolSold-1", 1);
        rig.build(0);
        body = &rig.world().create("Body", rig.player);
        anim = &body->add<eng::Animator>();
        rig.pm->child = body;
        rig.pm->anim = anim;
        // A scale other than 1 shows whether the ride gives back the former scale or merely resets
        // it.
        rig.inv->item->setLocalScale(eng::Vec3(0.83f));
        for (int i = 0; i < 2; ++i) {
            // Each float hangs under the holder and is also listed in the inventory, so hiding the
            // holder hides it while the list stays at two.
            eng::Object& f = rig.world().create("Float", rig.inv->item.get());
            auto& t = f.add<fp::ObjectType>();
            t.type = fp::Types::SINGLERING;
            rig.inv->items.push_back(&t);
        }
    }
    fp::PlayerPool& pool() { return *parts.pool; }
    // Null until the object pool has made a copy of the effect, so callers check it first.
    eng::Object* effectCopy() {
        auto& list = rig.pool->lists[fp::ObjectPool::kRideEffect];
        return list.empty() ? nullptr : list.front().get();
    }
    int slideEvents() { return attrtest::countOf(rig.eventNames(), "level1-PlayerSlide"); }
};

// What a ride looked like, frame by frame.
struct RideLog {
    std::vector<int> reached;       // path points in the order the player first came within 0.05 of them
    int jumpBefore = -1;            // points reached when "isJump" was played
    int idleBefore = -1;            // points reached when "isIdle" was played
    // Starts huge, so a ride that was never sampled fails the check for a hidden stack.
    float smallestStack = 1e9f;     // the stack holder's smallest scale during the ride
    bool joystickCameBack = false;  // the joystick was enabled again before the ride ended
    bool wallCameBack = false;
    bool effectShown = false;
    int frames = 0;
};

// Expects the ride to have started already, or else it returns an empty log. The callback runs
// before each step with the frame number from 0, and the cap of 2000 frames stops a ride that
// never ends from hanging the test.
RideLog followRide(PoolLevel& l, const std::function<void(int frame)>& during = {}) {
    RideLog log;
    fp::PlayerPool& pool = l.pool();
    while (pool.isSlide && log.frames < 2000) {
        if (during) during(log.frames);
        l.rig.run(PayInRig::kStep);
        ++log.frames;
        const eng::Vec3 at = l.rig.player->position();
        for (int k = 0; k < static_cast<int>(pool.slidePos.size()); ++k) {
            // A point is noted only the first time it is reached, so passing near it again or
            // resting on it does not repeat it.
            const bool seen = std::find(log.reached.begin(), log.reached.end(), k) != log.reached.end();
            if (!seen && glm::length(at - pool.slidePos[static_cast<std::size_t>(k)]->position()) < 0.05f)
                log.reached.push_back(k);
        }
        // Holds how many points had been reached when the trigger was first seen. If points 0, 1
        // and 2 are behind the player as "isIdle" fires, the value is 3, and -1 means it never
        // fired.
        if (log.jumpBefore < 0 && l.anim->triggerCount("isJump") > 0) log.jumpBefore = static_cast<int>(log.reached.size());
        if (log.idleBefore < 0 && l.anim->triggerCount("isIdle") > 0) log.idleBefore = static_cast<int>(log.reached.size());
        // Sampled only while the ride still runs after the step. The step that ends it gives the
        // controls back, and counting that one would report them as returned too early.
        if (pool.isSlide) {
            log.smallestStack = std::min(log.smallestStack, l.rig.inv->item->localScale().x);
            log.joystickCameBack |= l.rig.input().enabled();
            log.wallCameBack |= l.parts.wall->enabled();
            if (eng::Object* fx = l.effectCopy()) log.effectShown |= fx->activeInHierarchy();
        }
    }
    return log;
}

void expectAWholeRide(PoolLevel& l, const RideLog& log) {
    // Comparing the whole list catches a skipped point and a wrong order at once.
    EXPECT_EQ(log.reached, (std::vector<int>{0, 1, 2, 3})) << "every point, in order";
    EXPECT_EQ(log.jumpBefore, 0) << "the jump before the first move";
    EXPECT_EQ(log.idleBefore, 3) << "the idle trigger before the last move";
    EXPECT_LT(log.smallestStack, 0.01f) << "the carried stack is hidden on the way";
    EXPECT_FALSE(log.joystickCameBack) << "the joystick comes back only at the end";
    EXPECT_FALSE(log.wallCameBack);
    EXPECT_TRUE(log.effectShown);
    EXPECT_FALSE(l.pool().isSlide);
    EXPECT_LT(glm::length(l.rig.player->position() - l.pool().slidePos.back()->position()), 0.05f);
    // The stack gets a moment to grow back before its scale is compared.
    l.rig.run(0.3f);
    EXPECT_NEAR(l.rig.inv->item->localScale().x, 0.83f, 1e-3f) << "shown again with its former scale";
    EXPECT_EQ(l.rig.inv->items.size(), 2u);
    EXPECT_TRUE(l.rig.input().enabled());
    EXPECT_FALSE(l.rig.pm->playerController->stopSteering);
    EXPECT_TRUE(l.parts.wall->enabled());
    // A failed assertion here leaves only this helper, which keeps the next line from using a null
    // copy.
    ASSERT_NE(l.effectCopy(), nullptr);
    EXPECT_FALSE(l.effectCopy()->activeSelf());
}

TEST(PlayerPool, StandingStillInItsZoneRidesThePathInOrderWithTheStackHidden) {
    PoolLevel l;
    EXPECT_EQ(l.rig.pm->pool.get(), nullptr) << "no pool remembered before the first ride";
    l.rig.walkTo(-6.0f);  // into the pool's zone, then stand still
    // No joystick or direct call starts this ride, only standing in the zone.
    ASSERT_TRUE(l.rig.runUntil([&] { return l.pool().isSlide; }, 1.0f)) << "the zone's parent's pool starts";
    const RideLog log = followRide(l);
    expectAWholeRide(l, log);
    EXPECT_EQ(l.slideEvents(), 1);
    // The last point lies outside the zone: the player stands there and the ride is over.
    l.rig.run(3.0f);
    EXPECT_FALSE(l.pool().isSlide);
    // Still one event after three more seconds, so the end of the ride did not start another.
    EXPECT_EQ(l.slideEvents(), 1);
}

TEST(PlayerPool, BumpingIntoItsEntryRidesOnceAndRequestsDuringTheRideChangeNothing) {
    PoolLevel l(true);
    l.rig.input().setJoystick(eng::Vec2(0, -1));
    ASSERT_TRUE(l.rig.runUntil([&] { return l.pool().isSlide; }, 3.0f)) << "the bump starts the ride";
    // The player must have moved off but not reached z -2.5, the entry's centre, which rules out a
    // start from the zone farther on.
    EXPECT_LT(l.rig.player->position().z, -1.0f);
    EXPECT_GT(l.rig.player->position().z, -2.5f) << "started at the entry, not in the zone";
    EXPECT_EQ(l.rig.pm->pool.get(), &l.pool());
    EXPECT_TRUE(l.rig.pm->playerController->stopSteering);
    // The finger stays on the joystick and the ride is asked for again and again.
    const RideLog log = followRide(l, [&](int frame) {
        l.rig.input().setJoystick(eng::Vec2(0, -1));
        // Asks again on frames 0, 10, 20 and so on. These calls must neither restart the path nor
        // log another event.
        if (frame % 10 == 0) l.pool().Slide(*l.rig.pm, l.body, l.anim);
    });
    // Let go before the shared checks, which run the park a little longer with the joystick
    // enabled again and would otherwise walk the player on.
    l.rig.input().release();
    expectAWholeRide(l, log);
    EXPECT_EQ(l.slideEvents(), 1);
}

TEST(PlayerPool, APoolSwitchedOffMidRideGivesTheControlsAndTheStackBack) {
    PoolLevel l;
    l.rig.walkTo(-6.0f);
    ASSERT_TRUE(l.rig.runUntil([&] { return l.pool().isSlide; }, 1.0f));
    l.rig.run(0.6f);
    // Proves that the ride is under way and holds the controls, so the checks after the switch-off
    // show a real change.
    ASSERT_FALSE(l.rig.input().enabled());
    l.pool().object().setActive(false);
    l.rig.run(0.1f);
    EXPECT_FALSE(l.pool().isSlide);
    EXPECT_TRUE(l.rig.input().enabled());
    EXPECT_FALSE(l.rig.pm->playerController->stopSteering);
    EXPECT_NEAR(l.rig.inv->item->localScale().x, 0.83f, 1e-3f);
    ASSERT_NE(l.effectCopy(), nullptr);
    EXPECT_FALSE(l.effectCopy()->activeSelf());
    // The player walks again.
    const float z = l.rig.player->position().z;
    l.rig.input().setJoystick(eng::Vec2(0, 1));
    l.rig.run(0.3f);
    l.rig.input().release();
    // More than one unit in 0.3 seconds needs real walking speed, so a small drift would not pass.
    EXPECT_GT(l.rig.player->position().z, z + 1.0f);
}

TEST(BuyAmusementPool, BuyingShowsThePoolAndAReloadRestoresItWithoutTheEvent) {
    PayInRig rig{{}};
    PoolParts parts;
    // The id 3 reappears below in the stored key "AmusementPoolSold-3" and in the unlock event's
    // name.
    rig.extend = [&](PayInRig& r) { parts = attrtest::addPool(r, 3); };
    rig.build(100);
    EXPECT_FALSE(parts.pool->object().activeInHierarchy());
    // The pool's zone sits at x = -4: walk there along x, then onto it.
    rig.input().setJoystick(eng::Vec2(-1, 0));
    while (rig.player->position().x > -4) rig.run(PayInRig::kStep);
    rig.walkTo(4);
    ASSERT_TRUE(rig.runUntil([&] { return parts.action->purchase && parts.action->purchase->isFinish; }, 10.0f));
    // Leaves time for what follows the last payment, before the pool and its zone are checked.
    rig.run(2.1f);
    EXPECT_TRUE(parts.pool->object().activeSelf());
    // Without a parent the pool stays visible when the zone's object is switched off.
    EXPECT_EQ(parts.pool->object().parent(), nullptr);
    EXPECT_FALSE(parts.action->object().activeSelf());
    EXPECT_EQ(rig.prefs().getInt("AmusementPoolSold-3", 0), 1);
    EXPECT_EQ(attrtest::countOf(rig.eventNames(), "level1-Unlock-AmusementPool3"), 1);
    EXPECT_EQ(parts.action->eventName(), "AmusementPool");
    // Of the 100 at the start 60 are left, so the zone took 40.
    EXPECT_EQ(rig.inv->GetCoin(), 60);

    // The player leaves the zone before the reload, so the restored state does not come from
    // standing on it.
    rig.walkTo(0);
    rig.reload();
    rig.run(0.5f);
    EXPECT_TRUE(parts.pool->object().activeSelf());
    EXPECT_TRUE(parts.action->purchase->isFinish);
    EXPECT_FALSE(parts.action->object().activeSelf());
    EXPECT_EQ(attrtest::countOf(rig.eventNames(), "level1-Unlock-AmusementPool3"), 1) << "no event on a restore";
    // The balance is unchanged, so the restore did not charge a second time.
    EXPECT_EQ(rig.inv->GetCoin(), 60);
}

// ---- the scene rule -----------------------------------------------------------------------------

using clitest::writeText;
namespace fs = std::filesystem;

// One scene variant and its outcome. With status 0 the run must succeed and the message text is
// not looked at.
struct PathCase {
    std::string name;
    std::string lastPoint;  // JSON position of the ride's last point
    int points;             // path points listed
    int status;
    std::string says;       // part of the message, when refused
};

// The command line fixture already is a gtest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second test base.
class PlayerPoolScene : public clitest::CliFixture, public ::testing::WithParamInterface<PathCase> {
protected:
    // A first scene holding one pool: its zone is a 4-unit box at (0, 1, -6).
    fs::path content(const PathCase& c) const {
        const fs::path dir = root / "content";
        fs::create_directories(dir / "scenes");
        writeText(dir / "buildlist.json", R"(["Intro"])");
        std::string refs;
        // For 3 points this lists P0, P1 and P2. P3 still exists in the scene, so the case tests
        // the length of the list and not a missing object.
        for (int k = 0; k < c.points; ++k) refs += std::string(k ? ", " : "") + "\"/Park/Pool/P" + std::to_string(k) + "\"";
        writeText(dir / "scenes/Intro.json", R"({"objects": [
            {"name": "Park", "children": [
                {"name": "Pool", "position": [0, 0, -6],
                 "components": [{"type": "PlayerPool", "slidePos": [)" + refs + R"(]}],
                 "children": [
                    {"name": "Zone", "tag": "PlayerPool", "position": [0, 1, 0],
                     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]}]},
                    {"name": "P0", "position": [0, 0.5, -3]},
                    {"name": "P1", "position": [3, 0.5, -6]},
                    {"name": "P2", "position": [7, 0.5, -6]},
                    {"name": "P3", "position": )" + c.lastPoint + R"(}]}]}]})");
        return dir;
    }
};

TEST_P(PlayerPoolScene, ARideThatEndsInItsOwnZoneIsRefusedAtLoad) {
    const PathCase& c = GetParam();
    auto r = run({"--headless", "--seconds", "1", "--data-dir", data.string(), "--content", content(c).string()});
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0) return;
    // A refusal has to name the scene file and the pool's path as well as the reason, so that a
    // level's author can find the place.
    EXPECT_NE(r.err.find("Intro.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/Park/Pool"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
}

// Relative to the pool, the zone reaches from -2 to 2 in x and z and from 0 to 2 in y. The point
// [1, 0.5, 0.5] is inside, [2, 1, 0] lies exactly on the x face and is refused too, and [9, 0, 1]
// is well outside. With three points the path ends at P2, at x 7 and so outside the zone, which
// leaves the count as the only reason to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Paths, PlayerPoolScene,
    ::testing::Values(PathCase{"LastPointOutsideTheZoneLoads", "[9, 0, 1]", 4, 0, ""},
                      PathCase{"LastPointInsideTheZoneIsRefused", "[1, 0.5, 0.5]", 4, 1, "/Park/Pool/Zone"},
                      PathCase{"LastPointOnTheZonesEdgeIsRefused", "[2, 1, 0]", 4, 1, "/Park/Pool/Zone"},
                      PathCase{"ThreePointsAreTooFew", "[9, 0, 1]", 3, 1, "at least 4"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
