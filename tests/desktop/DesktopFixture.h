#pragma once
// Shared set-up for the window front end's tests: an engine with in-memory preferences, a small
// park scene built in code (known colours at known places), and a window on SDL's offscreen
// driver. Tests that need GL skip, with a message, only when no context at all can be created.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <algorithm>
#include <cmath>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/GlContext.h"
#include "app/desktop/Renderer.h"
#include "app/desktop/Screenshot.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CharacterMover.h"
#include "engine/Engine.h"
#include "engine/JoystickMovement.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/SpriteLabel.h"
#include "engine/TextLabel.h"
#include "engine/UIButton.h"
#include "engine/UIImage.h"
#include "engine/UIPanel.h"
#include "engine/UIRect.h"
#include "engine/UIText.h"
#include "engine/World.h"

namespace desktest {

// Colours of the park, chosen far apart so a pixel tells which object it shows.
inline constexpr eng::Color kGround{0.95f, 0.85f, 0.55f, 1};
inline constexpr eng::Color kWater{0.2f, 0.65f, 0.95f, 1};
inline constexpr eng::Color kPlayer{0.95f, 0.3f, 0.55f, 1};
inline constexpr eng::Color kLabel{1.0f, 0.92f, 0.1f, 1};   // unlit: drawn exactly this colour
inline constexpr eng::Color kBox{0.7f, 0.5f, 0.3f, 1};

inline std::unique_ptr<eng::Engine> makeEngine() {
    eng::EngineConfig config;
    config.memoryPrefs = true;
    config.contentDir = std::filesystem::path(FP_SOURCE_DIR) / "content";
    config.headless = false;
    return std::make_unique<eng::Engine>(std::move(config));
}

inline eng::Object& meshObject(eng::World& w, const char* name, const char* mesh, eng::Color c, eng::Vec3 pos,
                               eng::Vec3 scale, eng::Object* parent = nullptr) {
    eng::Object& o = w.create(name, parent);
    o.setLocalPosition(pos);
    o.setLocalScale(scale);
    auto& mr = o.add<eng::MeshRenderer>();
    mr.mesh = mesh;
    mr.color = c;
    return o;
}

// The park: a camera behind and above the origin looking along +z, sand ground, a pool, the
// player (a capsule on a character mover with joystick movement) at the origin, a stack of boxes,
// a price label with an outline, a sprite, and a canvas with a money counter and a button.
inline void buildPark(eng::Engine& engine) {
    eng::World& w = engine.world();
    w.beginBatch();
    eng::Object& cam = w.create("Main Camera");
    cam.setLocalPosition({0, 13, -11});
    cam.setLocalRotation(eng::lookRotation(eng::Vec3(0, 0, 2) - eng::Vec3(0, 13, -11)));
    cam.add<eng::Camera>();

    auto& ground = meshObject(w, "Ground", "plane", kGround, {0, 0, 0}, {40, 1, 50});
    ground.get<eng::MeshRenderer>()->castShadow = false;
    auto& pool = meshObject(w, "Pool", "box", kWater, {-6, 0.05f, 7}, {7, 0.1f, 6});
    pool.get<eng::MeshRenderer>()->texture = "water";
    meshObject(w, "Slide", "cylinder", eng::Color{1, 0.55f, 0.15f, 1}, {6, 2, 8}, {1.2f, 2, 1.2f});
    meshObject(w, "Ring", "torus", eng::Color{0.3f, 0.85f, 0.45f, 1}, {6, 4.3f, 8}, {2.5f, 2.5f, 2.5f});
    meshObject(w, "Cone", "cone", eng::Color{0.6f, 0.4f, 0.95f, 1}, {-7, 1, -1}, {1.5f, 2, 1.5f});
    meshObject(w, "Ball", "sphere", eng::Color{1, 1, 1, 1}, {-3, 0.5f, -2}, {1, 1, 1});

    eng::Object& player = w.create("Player");
    player.tag = "Player";
    player.add<eng::CharacterMover>();
    player.add<eng::JoystickMovement>();
    meshObject(w, "Body", "capsule", kPlayer, {0, 1, 0}, {0.9f, 0.5f, 0.9f}, &player);
    meshObject(w, "Head", "sphere", eng::Color{1, 0.8f, 0.65f, 1}, {0, 2.2f, 0}, {0.7f, 0.7f, 0.7f}, &player);

    for (int i = 0; i < 4; ++i)
        meshObject(w, "Box", "box", kBox, {3, 0.3f + 0.62f * static_cast<float>(i), -1}, {0.8f, 0.6f, 0.8f});

    eng::Object& price = w.create("PriceLabel");
    price.setLocalPosition({3, 3.6f, -1});
    auto& label = price.add<eng::TextLabel>();
    label.text = "$50";
    label.fontSize = 1.6f;
    label.color = kLabel;
    label.outlineWidth = 0.06f;
    label.outlineColor = eng::Color{0.2f, 0.1f, 0.05f, 1};

    eng::Object& bubble = w.create("Bubble");
    bubble.setLocalPosition({-3, 2.2f, -2});
    auto& sprite = bubble.add<eng::SpriteLabel>();
    sprite.sprite = "happy";
    sprite.size = {1.4f, 1.4f};

    eng::Object& canvasObject = w.create("Canvas");
    canvasObject.add<eng::Canvas>();
    eng::Object& panel = w.create("MoneyPanel", &canvasObject);
    auto& pr = panel.add<eng::UIRect>();
    pr.anchor = {0.5f, 1};
    pr.pivot = {0.5f, 1};
    pr.offset = {0, -40};
    pr.size = {420, 120};
    panel.add<eng::UIPanel>().color = eng::Color{0.1f, 0.3f, 0.55f, 0.85f};
    eng::Object& money = w.create("MoneyText", &panel);
    money.add<eng::UIRect>().stretch = true;
    auto& mt = money.add<eng::UIText>();
    mt.text = "$ 75";
    mt.fontSize = 80;

    eng::Object& button = w.create("Button", &canvasObject);
    auto& br = button.add<eng::UIRect>();
    br.anchor = {1, 0};
    br.pivot = {1, 0};
    br.offset = {-40, 40};
    br.size = {200, 200};
    button.add<eng::UIImage>().sprite = "settings";
    button.get<eng::UIImage>()->color = eng::Color{0.3f, 0.3f, 0.4f, 1};
    button.add<eng::UIButton>();
    w.endBatch();
}

// Sets up SDL's offscreen driver for this process (before any SDL call), so the tests need no display.
inline void useOffscreenVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Opens `app`; skips the test when no GL context can be made at all (a machine without GL), and
// fails it for anything else (missing fonts, a shader that does not compile).
#define DESK_SKIP_OR_FAIL(error)                                                                  \
    do {                                                                                          \
        if ((error).rfind("no OpenGL context", 0) == 0 || (error).rfind("cannot start SDL video", 0) == 0) \
            GTEST_SKIP() << "no GL context on this machine: " << (error);                         \
        FAIL() << (error);                                                                        \
    } while (0)
#define DESK_OPEN_OR_SKIP(app)                                                                    \
    do {                                                                                          \
        std::string openError_;                                                                   \
        if (!(app).open(&openError_)) DESK_SKIP_OR_FAIL(openError_);                              \
    } while (0)

inline desk::DesktopOptions testOptions(int width = 360, int height = 640) {
    desk::DesktopOptions o;
    o.width = width;
    o.height = height;
    o.fixedFrameSeconds = 1.0 / 60.0;
    o.vsync = false;
    o.installDevices = false;
    return o;
}

// The pixel at (x, y) of `img`, y from the top.
inline eng::Vec3 pixel(const desk::Image& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return eng::Vec3(p[0], p[1], p[2]);
}

inline bool near(eng::Vec3 a, eng::Color c, float tolerance) {
    return std::abs(a.x - c.r * 255) <= tolerance && std::abs(a.y - c.g * 255) <= tolerance &&
           std::abs(a.z - c.b * 255) <= tolerance;
}

}  // namespace desktest

namespace desktest {

// Where a world point lands in a w × h image (y from the top).
inline eng::Vec2 project(const desk::CameraView& cam, eng::Vec3 world, int w, int h) {
    eng::Vec4 clip = cam.viewProjection * eng::Vec4(world, 1);
    eng::Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(w), (0.5f - ndc.y * 0.5f) * static_cast<float>(h)};
}

// True when `p` is `c` lit by some brightness between 0.6 and 1.2 (the shading of a surface).
inline bool shadeOf(eng::Vec3 p, eng::Color c, float tolerance = 24) {
    const eng::Vec3 base(c.r * 255, c.g * 255, c.b * 255);
    const float k = glm::dot(p, base) / glm::dot(base, base);
    return k > 0.6f && k < 1.2f && glm::length(p - k * base) < tolerance;
}

// Pixels within `radius` of `at` that satisfy `pred`.
template <class Pred>
int countAround(const desk::Image& img, eng::Vec2 at, int radius, Pred&& pred) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(at.y) - radius); y < std::min(img.height, static_cast<int>(at.y) + radius); ++y)
        for (int x = std::max(0, static_cast<int>(at.x) - radius); x < std::min(img.width, static_cast<int>(at.x) + radius); ++x)
            if (pred(pixel(img, x, y))) ++n;
    return n;
}

}  // namespace desktest
