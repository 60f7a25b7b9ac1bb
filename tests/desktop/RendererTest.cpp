// The renderer on SDL's offscreen driver: what a frame of the park shows, on both GL paths.
#include <set>

#include "tests/desktop/DesktopFixture.h"

using namespace desktest;

namespace {

struct Frame {
    std::string error;  // set when the window could not open
    desk::Image image;
    desk::CameraView camera;
    desk::RenderStats stats;
};

// Builds the park, runs a few frames and reads the last one back; skips without a GL context.
Frame renderPark(bool desktopGl, int extraBoxes = 0) {
    useOffscreenVideo();
    auto engine = makeEngine();
    buildPark(*engine);
    for (int i = 0; i < extraBoxes; ++i)
        meshObject(engine->world(), "Extra", i % 2 ? "box" : "sphere", kBox,
                   {-12.f + static_cast<float>(i % 25), 0.3f, 14.f + static_cast<float>(i / 25)}, {0.5f, 0.5f, 0.5f});
    auto options = testOptions();
    options.forceDesktopGl = desktopGl;
    desk::DesktopApp app(*engine, options);
    Frame f;
    if (!app.open(&f.error)) return f;
    for (int i = 0; i < 3; ++i) app.step();
    f.stats = app.frameStats().last();
    f.image = app.capture();
    f.camera = app.renderer().camera();
    return f;
}

}  // namespace

class RendererPark : public ::testing::TestWithParam<bool> {};

TEST_P(RendererPark, ShowsTheGroundThePlayerAndTheLabel) {
    Frame f = renderPark(GetParam());
    if (!f.error.empty()) DESK_SKIP_OR_FAIL(f.error);
    const desk::Image& img = f.image;
    ASSERT_EQ(img.width, 360);
    ASSERT_EQ(img.height, 640);

    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
        colours.insert(img.rgba[i] | img.rgba[i + 1] << 8 | img.rgba[i + 2] << 16);
    EXPECT_GT(colours.size(), 500u) << "a blank or flat frame";

    const eng::Vec2 ground = project(f.camera, {1.5f, 0, 9}, img.width, img.height);
    EXPECT_TRUE(shadeOf(pixel(img, static_cast<int>(ground.x), static_cast<int>(ground.y)), kGround));

    const eng::Vec2 body = project(f.camera, {0, 1, 0}, img.width, img.height);
    EXPECT_GT(countAround(img, body, 6, [](eng::Vec3 p) { return shadeOf(p, kPlayer); }), 60) << "player at " << body.x << "," << body.y;

    // Labels are drawn unlit: their glyphs show the label's colour itself.
    const eng::Vec2 label = project(f.camera, {3, 3.6f, -1}, img.width, img.height);
    EXPECT_GT(countAround(img, label, 40, [](eng::Vec3 p) { return near(p, kLabel, 3); }), 150);
    // and its outline surrounds it
    EXPECT_GT(countAround(img, label, 40, [](eng::Vec3 p) { return near(p, eng::Color{0.2f, 0.1f, 0.05f, 1}, 8); }), 50);

    const eng::Vec2 water = project(f.camera, {-6, 0.1f, 7}, img.width, img.height);
    EXPECT_GT(countAround(img, water, 10, [](eng::Vec3 p) { return shadeOf(p, kWater, 40); }), 200);
}

INSTANTIATE_TEST_SUITE_P(BothGlPaths, RendererPark, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Desktop33" : "Es30"; });

// Mesa's ES and desktop paths may round an edge pixel differently, never more.
TEST(Renderer, DrawsTheSamePictureOnTheEsAndTheDesktopPath) {
    Frame es = renderPark(false), desktop = renderPark(true);
    if (!es.error.empty()) DESK_SKIP_OR_FAIL(es.error);
    if (!desktop.error.empty()) DESK_SKIP_OR_FAIL(desktop.error);
    ASSERT_EQ(es.image.rgba.size(), desktop.image.rgba.size());
    double total = 0;
    int far = 0;
    for (std::size_t i = 0; i < es.image.rgba.size(); ++i) {
        const int d = std::abs(static_cast<int>(es.image.rgba[i]) - static_cast<int>(desktop.image.rgba[i]));
        total += d;
        if (d > 16) ++far;
    }
    EXPECT_LT(total / static_cast<double>(es.image.rgba.size()), 1.0);
    EXPECT_LT(far, static_cast<int>(es.image.rgba.size() / 1000));
}

TEST(Renderer, DrawsMoreObjectsWithoutMoreDrawCalls) {
    Frame few = renderPark(false), many = renderPark(false, 600);
    if (!few.error.empty()) DESK_SKIP_OR_FAIL(few.error);
    EXPECT_EQ(many.stats.drawCalls, few.stats.drawCalls);
    EXPECT_GT(many.stats.meshInstances, few.stats.meshInstances + 590);
    EXPECT_LE(many.stats.drawCalls, 64);
}
