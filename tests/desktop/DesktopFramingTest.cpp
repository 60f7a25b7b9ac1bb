// The window and the level camera together: the window tells the scene's cameras the shape of
// the screen, and on the first level, in portrait and in landscape, a player on a slide's
// delivery pad sees the wish bubble over the waiting group.
#include <string>

#include "engine/CharacterMover.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "frame/GameRegistry.h"
#include "tests/desktop/DesktopFixture.h"

using namespace desktest;

namespace {

// Where `p` lands on the screen, in 0..1 across and up; false when it is behind the camera.
bool onScreen(const desk::CameraView& cam, eng::Vec3 p, eng::Vec2* at) {
    const glm::vec4 clip = cam.viewProjection * glm::vec4(p, 1);
    if (clip.w <= 0) return false;
    *at = eng::Vec2(clip.x / clip.w, clip.y / clip.w) * 0.5f + 0.5f;
    return at->x >= 0 && at->x <= 1 && at->y >= 0 && at->y <= 1;
}

}  // namespace

TEST(DesktopFraming, TellsEveryCameraTheScreensShapeBeforeEachFrameAndSaysHowToSteer) {
    useOffscreenVideo();
    auto engine = makeEngine();
    buildPark(*engine);
    eng::Object& spare = engine->world().create("SpareCamera", nullptr, false);
    auto& spareView = spare.add<eng::Camera>();
    eng::Camera* main = eng::Camera::findMain(engine->world());
    ASSERT_TRUE(main);
    EXPECT_FLOAT_EQ(main->aspect, eng::Camera::kPortraitAspect) << "before any window: a phone held upright";
    EXPECT_EQ(engine->input().steerHint(), eng::Input::kTouchHint);

    desk::DesktopApp app(*engine, testOptions(320, 180));
    DESK_OPEN_OR_SKIP(app);
    EXPECT_NE(engine->input().steerHint().find("WASD"), std::string::npos) << engine->input().steerHint();
    ASSERT_TRUE(app.step());
    EXPECT_NEAR(main->aspect, 320.0f / 180.0f, 1e-3f);
    EXPECT_NEAR(spareView.aspect, 320.0f / 180.0f, 1e-3f) << "a camera switched on later starts with it too";
}

class DesktopLevel1Framing : public ::testing::TestWithParam<bool> {};

TEST_P(DesktopLevel1Framing, APlayerOnTheDeliveryPadSeesTheWishBubbleAndItsGroupsPlace) {
    const bool portrait = GetParam();
    useOffscreenVideo();
    auto engine = makeEngine();
    fp::registerGameComponents(engine->registry());
    const int level = engine->scenes().buildList().indexOf("Level1");
    ASSERT_GE(level, 0);
    ASSERT_TRUE(engine->scenes().loadSceneNow(level)) << engine->scenes().lastError();
    eng::Object* slide = engine->world().findByName("Slide1", true);
    eng::Object* player = engine->world().findByName("Player");
    if (!slide || !player) GTEST_SKIP() << "Level1 has no first slide yet";
    slide->setActive(true);  // as when it has been bought
    eng::Object* pad = slide->find("Delivery/Slide1Delivery");
    eng::Object* bubble = slide->find("Bubble");
    eng::Object* top = slide->find("Top");
    ASSERT_TRUE(pad && bubble && top);

    desk::DesktopApp app(*engine, portrait ? testOptions(180, 320) : testOptions(320, 180));
    DESK_OPEN_OR_SKIP(app);
    ASSERT_TRUE(app.step());
    player->get<eng::CharacterMover>()->warp(pad->position());
    for (int f = 0; f < 240; ++f) ASSERT_TRUE(app.step());  // 4 s: the follow has long arrived

    const desk::CameraView& cam = app.renderer().camera();
    eng::Vec2 at;
    EXPECT_TRUE(onScreen(cam, player->position(), &at)) << at.x << " " << at.y;
    // The widest bubble (three kinds) reaches 1.75 units either side of its middle.
    const eng::Vec3 middle = bubble->position() + eng::Vec3(0.3f, 0, 0);
    for (float dx : {-1.75f, 1.75f})
        EXPECT_TRUE(onScreen(cam, middle + eng::Vec3(dx, 0, 0), &at)) << "bubble edge " << dx << ": " << at.x;
    // Where the group stands to take its floats: the top of the slide, 2 units to its left.
    EXPECT_TRUE(onScreen(cam, top->position() - eng::Vec3(2, top->position().y, 0), &at)) << at.x << " " << at.y;
}

INSTANTIATE_TEST_SUITE_P(Window, DesktopLevel1Framing, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Portrait" : "Landscape"); });
