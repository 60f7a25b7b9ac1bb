// The level camera's follow and framing, and the hint that tells a new player how to move.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/UIText.h"
#include "engine/World.h"
#include "player/Cam.h"
#include "player/MoveHint.h"

namespace {

using eng::Vec3;

constexpr float kFrame = 1.0f / 60;
const Vec3 kSceneOffset(0, 15, -12);  // the level scenes' placement: behind and above, pitched 52°

struct CamRig {
    std::unique_ptr<eng::Engine> engine;
    eng::Object* player = nullptr;
    eng::Object* cameraObject = nullptr;
    eng::Camera* view = nullptr;
    fp::Cam* cam = nullptr;

    // A player at `at` and the camera placed at the scene offset from it, not started yet.
    explicit CamRig(Vec3 at, float aspect) {
        eng::EngineConfig cfg;
        cfg.memoryPrefs = true;
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        player = &world().create("Player");
        player->setPosition(at);
        cameraObject = &world().create("Main Camera");
        cameraObject->setPosition(at + kSceneOffset);
        cameraObject->setEuler(Vec3(52, 0, 0));
        view = &cameraObject->add<eng::Camera>();
        view->fieldOfView = 50;
        view->aspect = aspect;
        cam = &cameraObject->add<fp::Cam>();
    }
    eng::World& world() { return engine->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(kFrame);
    }
    // World units seen either side of the player at its depth along the view.
    float halfWidthAtPlayer() const {
        const float depth = glm::dot(player->position() - cameraObject->position(), cameraObject->forward());
        return depth * view->tanHalfWidth();
    }
};

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(glm::length(a - b), 0.0f, tolerance) << a.x << " " << a.y << " " << a.z << " vs " << b.x << " "
                                                     << b.y << " " << b.z;
}

}  // namespace

TEST(Cam, TakesItsOffsetFromThePlayerAndDriftsTowardItBySpeedTimesTheFrame) {
    CamRig r(Vec3(0, 0, -6), 16.0f / 9);
    r.frames(1);
    expectNear(r.cam->offset, kSceneOffset);
    expectNear(r.cameraObject->position(), Vec3(0, 0, -6) + kSceneOffset);

    r.player->setPosition(Vec3(3, 0, -6));
    r.frames(1);
    // min(1, 2 × 1/60) of the way from where it was toward player + offset.
    expectNear(r.cameraObject->position(), Vec3(3 * 2 * kFrame, 0, 0) + Vec3(0, 0, -6) + kSceneOffset);
}

TEST(Cam, ANarrowViewBacksOffAlongTheOffsetUntilItSeesTheHalfWidthAndAWideOneStays) {
    CamRig narrow(Vec3(0, 0, -6), eng::Camera::kPortraitAspect);
    narrow.cam->viewHalfWidth = 7.5f;
    ASSERT_LT(narrow.halfWidthAtPlayer(), 7.5f) << "the scene's placement is too close for a portrait view";
    narrow.frames(1);  // the start jumps to the framed spot
    EXPECT_NEAR(narrow.halfWidthAtPlayer(), 7.5f, 1e-3f);
    const Vec3 off = narrow.cameraObject->position() - narrow.player->position();
    EXPECT_NEAR(glm::length(glm::cross(glm::normalize(off), glm::normalize(kSceneOffset))), 0.0f, 1e-5f)
        << "the same angle, only further back";
    expectNear(narrow.cam->framedOffset(), off);

    CamRig wide(Vec3(0, 0, -6), 16.0f / 9);
    wide.cam->viewHalfWidth = 7.5f;
    wide.frames(1);
    expectNear(wide.cameraObject->position() - wide.player->position(), kSceneOffset);
}

TEST(Cam, ALowViewBacksOffUntilItSeesTheGroundAheadOfThePlayer) {
    CamRig r(Vec3(0, 0, 0), 16.0f / 9);
    r.cam->viewAhead = 20;
    r.frames(1);
    // The top edge of the view meets the ground 20 units ahead of the player.
    const Vec3 at = r.cameraObject->position();
    const float tanHalf = std::tan(glm::radians(25.0f));
    const Vec3 top = r.cameraObject->forward() + r.cameraObject->up() * tanHalf;
    ASSERT_LT(top.y, 0);
    const Vec3 hit = at + top * (-at.y / top.y);
    EXPECT_NEAR(hit.z, 20.0f, 1e-2f);
    EXPECT_GT(glm::length(at), glm::length(kSceneOffset));
}

struct AreaCase {
    const char* name;
    Vec3 player;
    Vec3 followed;  // the point the camera keeps its framed offset from
};

class CamArea : public ::testing::TestWithParam<AreaCase> {};

// A portrait view over a park of ±21.5 units: it sees 7.5 units either side of the followed point,
// and its ground footprint runs from 12.71 units behind to 25.96 ahead of it.
TEST_P(CamArea, FollowsThePlayerMovedTowardTheParkWithinTheSlack) {
    const AreaCase& k = GetParam();
    CamRig r(k.player, eng::Camera::kPortraitAspect);
    r.cam->viewHalfWidth = 7.5f;
    r.cam->areaMin = eng::Vec2(-21.5f, -21.5f);
    r.cam->areaMax = eng::Vec2(21.5f, 21.5f);
    r.frames(1);
    expectNear(r.cameraObject->position(), k.followed + r.cam->framedOffset(), 1e-2f);
    expectNear(r.cam->targetFor(k.player), k.followed + r.cam->framedOffset(), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Cam, CamArea,
    ::testing::Values(AreaCase{"InTheMiddleThePlayerItself", Vec3(0, 0, -6), Vec3(0, 0, -6)},
                      // The far edge would overshoot the north side: back by the slack, 0.15 × 25.96.
                      AreaCase{"NearTheFarSideHeldBackByTheSlack", Vec3(0, 0, 9), Vec3(0, 0, 5.106f)},
                      // 7.5 units seen to the west from x −14 reach the area's edge exactly.
                      AreaCase{"NearTheWestSideOnlyAsFarAsNeeded", Vec3(-16, 0, -6), Vec3(-14, 0, -6)},
                      // Half of the half width off centre at most.
                      AreaCase{"InTheWestCornerHeldBackByTheSlack", Vec3(-20, 0, -6), Vec3(-16.25f, 0, -6)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cam, WithoutAnAreaOrFramingItFollowsThePlayerAnywhere) {
    CamRig r(Vec3(18, 0, 18), eng::Camera::kPortraitAspect);
    r.frames(1);
    expectNear(r.cam->targetFor(Vec3(18, 0, 18)), Vec3(18, 0, 18) + kSceneOffset);
    expectNear(r.cam->targetFor(Vec3(-40, 0, 90)), Vec3(-40, 0, 90) + kSceneOffset);
}

TEST(Cam, WithoutAPlayerItStaysPut) {
    CamRig r(Vec3(0), eng::Camera::kPortraitAspect);
    r.player->setActive(false);  // findByName sees active objects only
    r.cam->viewHalfWidth = 7.5f;
    const Vec3 before = r.cameraObject->position();
    r.frames(3);
    expectNear(r.cameraObject->position(), before);
}

TEST(MoveHint, ShowsTheFrontEndsWordsUntilTheJoystickIsFirstHeld) {
    eng::EngineConfig cfg;
    cfg.memoryPrefs = true;
    eng::Engine engine(std::move(cfg));
    EXPECT_EQ(engine.input().steerHint(), "Drag to move");
    engine.input().setSteerHint("Drag or use WASD / arrows to move");
    eng::Object& hint = engine.world().create("MoveHint");
    auto& text = hint.add<eng::UIText>();
    hint.add<fp::MoveHint>().text = &text;
    engine.world().create("Bare").add<fp::MoveHint>();  // no text: only hides itself

    for (int i = 0; i < 30; ++i) engine.runFrame(kFrame);
    EXPECT_EQ(text.text, "Drag or use WASD / arrows to move");
    EXPECT_TRUE(hint.activeSelf()) << "standing still is not a move";

    engine.onInput = [&] { engine.input().setJoystick(eng::Vec2(0, 1)); };
    engine.runFrame(kFrame);
    EXPECT_FALSE(hint.activeSelf());

    engine.onInput = [&] { engine.input().release(); };
    engine.runFrame(kFrame);
    EXPECT_FALSE(hint.activeSelf()) << "once gone, it stays gone for the level";
}
