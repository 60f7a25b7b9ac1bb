// The window loop driven by injected SDL events: the floating joystick, button taps, the
// application lifecycle, and the end of a run (screenshot, statistics, quit).
#include <SDL.h>

#include <cstdio>
#include <fstream>

#include "engine/DeviceClock.h"
#include "engine/Input.h"
#include "engine/UIScroll.h"
#include "tests/desktop/DesktopFixture.h"

using namespace desktest;

namespace {

SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        useOffscreenVideo();
        engine = makeEngine();
        buildPark(*engine);
        app = std::make_unique<desk::DesktopApp>(*engine, testOptions());
        DESK_OPEN_OR_SKIP(*app);
        player = engine->world().findByName("Player");
        ASSERT_NE(player, nullptr);
        app->step();  // the first frame: the camera is known from here on
    }
    // Pushes through SDL's own queue, as the window would, and runs `frames` frames.
    void push(SDL_Event e, int frames = 1) {
        SDL_PushEvent(&e);
        for (int i = 0; i < frames; ++i) app->step();
    }
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<desk::DesktopApp> app;
    eng::Object* player = nullptr;
};

}  // namespace

// The camera looks along +z: dragging up the screen walks the player toward +z.
TEST_F(DesktopWindow, WalksThePlayerTheWayTheJoystickIsDraggedAndStopsOnRelease) {
    const eng::Vec3 start = player->position();
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 180, 400));
    EXPECT_TRUE(app->joystick().pressed());
    EXPECT_EQ(app->joystick().origin(), eng::Vec2(180, 400));
    push(mouseMotion(180, 300), 30);  // half a second, full deflection up
    const eng::Vec3 moved = player->position();
    EXPECT_GT(moved.z - start.z, 1.5f);
    EXPECT_NEAR(moved.x, start.x, 0.05f);

    push(mouseButton(SDL_MOUSEBUTTONUP, 180, 300));
    EXPECT_FALSE(engine->input().held());
    const eng::Vec3 released = player->position();
    for (int i = 0; i < 20; ++i) app->step();
    EXPECT_NEAR(glm::length(player->position() - released), 0, 1e-4f);
}

TEST_F(DesktopWindow, SteersWithATouchToo) {
    const eng::Vec3 start = player->position();
    push(finger(SDL_FINGERDOWN, 0.5f, 0.5f));
    push(finger(SDL_FINGERMOTION, 0.8f, 0.5f), 30);  // to the right of the screen
    EXPECT_GT(player->position().x - start.x, 1.5f);
    EXPECT_NEAR(player->position().z, start.z, 0.05f);
    push(finger(SDL_FINGERUP, 0.8f, 0.5f));
    EXPECT_FALSE(engine->input().held());
}

TEST_F(DesktopWindow, SteersWithTheKeyboard) {
    const eng::Vec3 start = player->position();
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_A;
    push(down, 30);
    EXPECT_LT(player->position().x - start.x, -1.5f);
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    push(up);
    EXPECT_FALSE(engine->input().held());
}

TEST_F(DesktopWindow, TapsAButtonWithoutMovingThePlayer) {
    auto* button = engine->world().findByName("Button")->get<eng::UIButton>();
    int clicks = 0;
    button->onClick.add([&] { ++clicks; });
    // The button sits in the bottom-right corner: 200 canvas pixels, 40 from the edges.
    int w = 0, h = 0;
    app->context().windowSize(w, h);
    const float s = w / 1080.f;  // the canvas fits a 1080 × 1920 reference to this window
    const int x = static_cast<int>(w - (40 + 100) * s), y = static_cast<int>(h - (40 + 100) * s);
    const eng::Vec3 start = player->position();
    push(mouseButton(SDL_MOUSEBUTTONDOWN, x, y));
    EXPECT_FALSE(app->joystick().pressed());
    EXPECT_EQ(clicks, 0) << "a click is a press and a release";
    push(mouseButton(SDL_MOUSEBUTTONUP, x, y));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(player->position(), start);

    // Pressed on the button but released elsewhere: no click.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, x, y));
    push(mouseButton(SDL_MOUSEBUTTONUP, 10, 300));
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    push(mouseButton(SDL_MOUSEBUTTONDOWN, x, y));
    push(mouseButton(SDL_MOUSEBUTTONUP, x, y));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(app->joystick().pressed());
}

// A list of six 200-pixel rows in a 400-pixel view in the middle of the screen, the first row a
// button: the wheel and a drag scroll it, no further than its ends, and a drag presses nothing.
TEST_F(DesktopWindow, ScrollsAListByWheelAndDragWithinItsEnds) {
    eng::World& w = engine->world();
    eng::Object& canvasObject = w.create("ListCanvas");
    canvasObject.add<eng::Canvas>().sortOrder = 5;
    eng::Object& view = w.create("List", &canvasObject);
    view.add<eng::UIRect>().size = {600, 400};
    view.add<eng::UIPanel>().color = eng::Color{0, 0, 0, 0.5f};
    auto& scroll = view.add<eng::UIScroll>();
    for (int i = 0; i < 6; ++i) {
        eng::Object& row = w.create("Row" + std::to_string(i), &view);
        auto& r = row.add<eng::UIRect>();
        r.anchor = {0.5f, 1};
        r.pivot = {0.5f, 1};
        r.offset = {0, -200.f * static_cast<float>(i)};
        r.size = {560, 190};
        row.add<eng::UIImage>().color = eng::Color{0.2f, 0.5f, 0.9f, 1};
        if (i == 0) row.add<eng::UIButton>();
    }
    int clicks = 0;
    w.findByName("Row0")->get<eng::UIButton>()->onClick.add([&] { ++clicks; });
    app->step();

    int ww = 0, wh = 0;
    app->context().windowSize(ww, wh);
    const float pointsPerCanvasPixel = static_cast<float>(ww) / 1080.f;
    const int cx = ww / 2, top = wh / 2 - static_cast<int>(150 * pointsPerCanvasPixel);  // on the first row
    push(mouseMotion(cx, top));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.which = 0;
    wheel.wheel.y = -1;  // toward the player: further down the list
    push(wheel);
    EXPECT_GT(scroll.offset.y, 50.f);
    for (int i = 0; i < 20; ++i) push(wheel);
    EXPECT_NEAR(scroll.offset.y, 790.f, 0.5f) << "the last row's bottom edge, 1190 down, meets the 400-pixel view's";
    wheel.wheel.y = 1;
    for (int i = 0; i < 20; ++i) push(wheel);
    EXPECT_NEAR(scroll.offset.y, 0.f, 0.5f);

    // A drag up the screen from the button moves the list up with the pointer and clicks nothing.
    const int dragPoints = static_cast<int>(300 * pointsPerCanvasPixel);
    push(mouseButton(SDL_MOUSEBUTTONDOWN, cx, top));
    EXPECT_FALSE(app->joystick().pressed());
    push(mouseMotion(cx, top - dragPoints / 2));
    push(mouseMotion(cx, top - dragPoints));
    push(mouseButton(SDL_MOUSEBUTTONUP, cx, top - dragPoints));
    EXPECT_NEAR(scroll.offset.y, 300.f, 300.f * 0.05f);
    EXPECT_EQ(clicks, 0);

    // A tap that wavers by a point or two is still a tap.
    scroll.offset.y = 0;
    push(mouseButton(SDL_MOUSEBUTTONDOWN, cx, top));
    push(mouseMotion(cx, top - 2));
    push(mouseButton(SDL_MOUSEBUTTONUP, cx, top - 2));
    app->step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scroll.offset.y, 0.f);
}

TEST_F(DesktopWindow, GoesToTheBackgroundWhenTheWindowLosesFocusAndComesBack) {
    const auto frames = engine->time().frameCount;
    const double clock = engine->clock().now();
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), 30);
    EXPECT_TRUE(engine->inBackground());
    EXPECT_EQ(engine->time().frameCount, frames) << "no frames run in the background";
    EXPECT_NEAR(engine->clock().now() - clock, 30.0 / 60.0, 1e-6) << "the device clock goes on";
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(engine->inBackground());
    EXPECT_EQ(engine->time().frameCount, frames + 1);

    push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(engine->inBackground());
    push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(engine->inBackground());
}

TEST_F(DesktopWindow, LeavesABackgroundItDidNotStartToWhoeverStartedIt) {
    engine->goToBackground();  // a timeline `pause`
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(engine->inBackground());
    engine->comeBack();
}

TEST_F(DesktopWindow, QuitsAsTheApplicationDoesWhenTheWindowCloses) {
    push(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(app->step());
    EXPECT_EQ(app->finish(), 0);
    EXPECT_TRUE(engine->quitting());
}

TEST_F(DesktopWindow, EscapeClosesAScreenFirstAndQuitsOnlyWhenNoneWasOpen) {
    int asked = 0;
    bool screenOpen = true;
    app.reset();
    auto options = testOptions();
    options.onEscape = [&] {
        ++asked;
        const bool closed = screenOpen;
        screenOpen = false;
        return closed;
    };
    app = std::make_unique<desk::DesktopApp>(*engine, options);
    DESK_OPEN_OR_SKIP(*app);
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    push(esc);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(app->step());  // a screen closed: the run goes on
    push(esc);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(app->step());  // nothing open: Escape quits
}

TEST_F(DesktopWindow, CallsTheInputPhaseHookEveryFrameWithTheRunClock) {
    app.reset();
    auto options = testOptions();
    std::vector<double> calls, after;
    options.inputPhase = [&](double t) { calls.push_back(t); };
    options.betweenFrames = [&](double t) { after.push_back(t); };
    app = std::make_unique<desk::DesktopApp>(*engine, options);
    DESK_OPEN_OR_SKIP(*app);
    for (int i = 0; i < 3; ++i) app->step();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NEAR(calls[0], 0.0, 1e-9);  // during the first frame, before it is counted
    EXPECT_NEAR(after.back(), 3.0 / 60.0, 1e-9);
}

TEST(DesktopRun, WritesTheLastFrameAsAPngAndTheStatisticsWhenTheRunEnds) {
    useOffscreenVideo();
    auto engine = makeEngine();
    buildPark(*engine);
    auto options = testOptions(200, 300);
    options.seconds = 0.25;
    options.stats = true;
    options.screenshotPath = (std::filesystem::temp_directory_path() / "fp_desktop_run.png").string();
    std::filesystem::remove(options.screenshotPath);
    desk::DesktopApp app(*engine, options);
    DESK_OPEN_OR_SKIP(app);
    testing::internal::CaptureStdout();
    EXPECT_EQ(app.run(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(app.frames(), 15);  // 0.25 s of 1/60 s frames
    EXPECT_NE(out.find("frame stats: 15 frames, draw calls"), std::string::npos) << out;
    EXPECT_TRUE(engine->quitting());

    std::ifstream png(options.screenshotPath, std::ios::binary);
    ASSERT_TRUE(png.good());
    unsigned char head[24];
    png.read(reinterpret_cast<char*>(head), 24);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    EXPECT_EQ(head[3], 'G');
    const int w = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
    const int h = head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 300);
}

TEST(DesktopRun, ReportsAScreenshotItCannotWrite) {
    useOffscreenVideo();
    auto engine = makeEngine();
    auto options = testOptions(64, 64);
    options.maxFrames = 1;
    options.screenshotPath = "/nonexistent-folder/shot.png";
    desk::DesktopApp app(*engine, options);
    DESK_OPEN_OR_SKIP(app);
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.run(), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("/nonexistent-folder/shot.png"), std::string::npos);
    EXPECT_TRUE(engine->quitting()) << "the run still ends as the application does";
}
