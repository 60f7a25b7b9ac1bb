// The shipped scenes in the window: every scene of the build list draws in a bounded number of
// calls, and a level scene's frame shows its ground, its player and its labels.
#include <set>

#include "engine/BuildList.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "frame/GameRegistry.h"
#include "tests/desktop/DesktopFixture.h"

using namespace desktest;

namespace {

constexpr int kMaxDrawCalls = 64;

std::unique_ptr<eng::Engine> gameEngine() {
    auto engine = makeEngine();
    fp::registerGameComponents(engine->registry());
    return engine;
}

// The mesh with the largest footprint: the ground a level stands on.
const eng::MeshRenderer* largestMesh(const eng::World& w) {
    const eng::MeshRenderer* best = nullptr;
    float area = 0;
    for (const eng::MeshRenderer* mr : w.findObjectsOfType<eng::MeshRenderer>()) {
        if (!mr->shown()) continue;
        const eng::Vec3 s = mr->object().lossyScale();
        if (std::abs(s.x * s.z) > area) {
            area = std::abs(s.x * s.z);
            best = mr;
        }
    }
    return best;
}

}  // namespace

TEST(DesktopLevelScenes, DrawEveryShippedSceneInABoundedNumberOfCalls) {
    useOffscreenVideo();
    auto engine = gameEngine();
    const eng::BuildList& list = engine->scenes().buildList();
    ASSERT_GT(list.count(), 1) << engine->scenes().lastError();
    desk::DesktopApp app(*engine, testOptions(180, 320));
    DESK_OPEN_OR_SKIP(app);
    for (int i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(list.name(i));
        ASSERT_TRUE(engine->scenes().loadSceneNow(i)) << engine->scenes().lastError();
        for (int f = 0; f < 3; ++f) ASSERT_TRUE(app.step()) << engine->scenes().lastError();
        desk::RenderStats stats;
        app.drawFrame(stats);
        EXPECT_LE(stats.drawCalls, kMaxDrawCalls) << stats.meshInstances << " instances";
        EXPECT_LE(app.frameStats().maxDrawCalls(), kMaxDrawCalls);
    }
}

TEST(DesktopLevelScenes, ShowTheGroundThePlayerAndALabelOfTheFirstLevel) {
    useOffscreenVideo();
    auto engine = gameEngine();
    const int level = engine->scenes().buildList().indexOf("Level1");
    ASSERT_GE(level, 0);
    engine->prefs().setInt("StoryShown", 1);  // its story screen was seen: the park itself shows
    ASSERT_TRUE(engine->scenes().loadSceneNow(level)) << engine->scenes().lastError();
    if (engine->world().findObjectsOfType<eng::MeshRenderer>().empty()) GTEST_SKIP() << "Level1 has no meshes yet";
    desk::DesktopApp app(*engine, testOptions(540, 960));
    DESK_OPEN_OR_SKIP(app);
    for (int f = 0; f < 10; ++f) ASSERT_TRUE(app.step());
    const desk::Image img = app.capture();
    const desk::CameraView& cam = app.renderer().camera();
    // FP_SCREENSHOT_DIR=docs/screenshots refreshes the picture the documentation shows.
    if (const char* dir = std::getenv("FP_SCREENSHOT_DIR"); dir && *dir) {
        std::string error;
        EXPECT_TRUE(desk::Screenshot::writePng((std::filesystem::path(dir) / "level1.png").string(), img, &error)) << error;
    }
    EXPECT_TRUE(cam.fromScene) << "Level1 has no camera";

    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
        colours.insert(img.rgba[i] | img.rgba[i + 1] << 8 | img.rgba[i + 2] << 16);
    EXPECT_GT(colours.size(), 300u);

    auto inView = [&](eng::Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < img.width && p.y < img.height; };

    // The ground fills much of the frame in its own colour, lit.
    const eng::MeshRenderer* ground = largestMesh(engine->world());
    ASSERT_NE(ground, nullptr);
    int groundPixels = 0;
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4) groundPixels += shadeOf(pixel(img, x, y), ground->color, 40);
    EXPECT_GT(groundPixels, img.width * img.height / 16 / 10) << "ground " << ground->object().name;

    // The player's meshes show around its position.
    eng::Object* player = engine->world().findWithTag("Player");
    ASSERT_NE(player, nullptr);
    const eng::MeshRenderer* body = player->getInChildren<eng::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    const eng::Vec2 at = project(cam, body->object().position(), img.width, img.height);
    ASSERT_TRUE(inView(at)) << "the player is off screen";
    EXPECT_GT(countAround(img, at, 12, [&](eng::Vec3 p) { return shadeOf(p, body->color, 40); }), 20);

    // At least one label in view shows its colour.
    int labelsSeen = 0;
    for (const eng::TextLabel* t : engine->world().findObjectsOfType<eng::TextLabel>()) {
        if (t->text.empty() || !t->isActiveAndEnabled()) continue;
        const eng::Vec2 p = project(cam, t->object().position(), img.width, img.height);
        if (!inView(p)) continue;
        if (countAround(img, p, 30, [&](eng::Vec3 q) { return near(q, t->color, 4); }) > 10) ++labelsSeen;
    }
    EXPECT_GT(labelsSeen, 0);
}
