// bench_renderer: the window renderer's cost per frame on SDL's offscreen driver, and a check
// that a steady scene draws without heap allocation.
//
//   set-up    a park of N items (boxes, floats, customers with labels) and a HUD canvas
//   loop      drawFrame (world, shadows, labels, UI) and glFinish, allocations counted
//   tear-down counters: draw calls, triangles, allocations per frame, every allocator counted (an
//             error if the renderer's own code made any: only the GL driver's malloc calls may show)
//
// Run: SDL_VIDEODRIVER=offscreen build/.../bench_renderer
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/GlContext.h"
#include "app/desktop/RenderStats.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/JoystickMovement.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/SpriteLabel.h"
#include "engine/TextLabel.h"
#include "engine/UIImage.h"
#include "engine/UIPanel.h"
#include "engine/UIRect.h"
#include "engine/UIText.h"
#include "engine/World.h"

#include "bench/CountingAllocator.h"

namespace {

void mesh(eng::World& w, const char* name, const char* kind, eng::Color c, eng::Vec3 at, eng::Vec3 scale,
          eng::Object* parent = nullptr) {
    eng::Object& o = w.create(name, parent);
    o.setLocalPosition(at);
    o.setLocalScale(scale);
    auto& mr = o.add<eng::MeshRenderer>();
    mr.mesh = kind;
    mr.color = c;
}

void buildPark(eng::Engine& engine, int items) {
    eng::World& w = engine.world();
    w.beginBatch();
    eng::Object& cam = w.create("Camera");
    cam.setLocalPosition({0, 16, -14});
    cam.setLocalRotation(eng::lookRotation(eng::Vec3(0, -16, 16)));
    cam.add<eng::Camera>();
    mesh(w, "Ground", "plane", {0.95f, 0.85f, 0.55f, 1}, {0, 0, 0}, {60, 1, 60});
    mesh(w, "Pool", "box", {0.2f, 0.65f, 0.95f, 0.8f}, {-8, 0.05f, 6}, {8, 0.1f, 6});
    const char* kinds[] = {"box", "torus", "sphere", "capsule", "cylinder", "cone"};
    for (int i = 0; i < items; ++i) {
        const float x = -14.f + static_cast<float>(i % 28), z = -10.f + static_cast<float>(i / 28) * 1.2f;
        mesh(w, "Item", kinds[i % 6], {0.3f + 0.1f * static_cast<float>(i % 7), 0.5f, 0.8f, 1}, {x, 0.4f, z},
             {0.6f, 0.6f, 0.6f});
        if (i % 10 == 0) {
            eng::Object& customer = w.create("Customer");
            customer.setLocalPosition({x, 0, z + 0.6f});
            customer.add<eng::JoystickMovement>();
            mesh(w, "Body", "capsule", {0.9f, 0.4f, 0.5f, 1}, {0, 1, 0}, {0.8f, 0.5f, 0.8f}, &customer);
            eng::Object& label = w.create("Price", &customer);
            label.setLocalPosition({0, 2.6f, 0});
            auto& t = label.add<eng::TextLabel>();
            t.text = "LV " + std::to_string(i);
            t.fontSize = 0.6f;
            t.outlineWidth = 0.05f;
            eng::Object& bubble = w.create("Mood", &customer);
            bubble.setLocalPosition({0.8f, 2.2f, 0});
            bubble.add<eng::SpriteLabel>().sprite = i % 20 ? "happy" : "angry";
        }
    }
    eng::Object& fx = w.create("Confetti");
    auto& p = fx.add<eng::ParticleEffect>();
    p.loop = true;
    p.count = 60;
    eng::Object& canvas = w.create("Canvas");
    canvas.add<eng::Canvas>();
    for (int i = 0; i < 8; ++i) {
        eng::Object& panel = w.create("Panel", &canvas);
        auto& r = panel.add<eng::UIRect>();
        r.anchor = {0.5f, 1};
        r.offset = {0, -80.f - 130.f * static_cast<float>(i)};
        r.size = {500, 110};
        panel.add<eng::UIPanel>().color = {0.1f, 0.3f, 0.55f, 0.8f};
        eng::Object& text = w.create("Text", &panel);
        text.add<eng::UIRect>().stretch = true;
        text.add<eng::UIText>().text = "$ " + std::to_string(1000 + i * 37);
        eng::Object& icon = w.create("Icon", &panel);
        auto& ir = icon.add<eng::UIRect>();
        ir.anchor = {0, 0.5f};
        ir.size = {90, 90};
        auto& img = icon.add<eng::UIImage>();
        img.sprite = "money";
        img.fillMethod = eng::FillMethod::Radial;
        img.fillAmount = 0.7f;
    }
    w.endBatch();
}

void BM_RendererFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::EngineConfig config;
    config.memoryPrefs = true;
    eng::Engine engine(config);
    buildPark(engine, static_cast<int>(state.range(0)));
    desk::DesktopOptions options;
    options.width = 540;
    options.height = 960;
    options.fixedFrameSeconds = 1.0 / 60.0;
    options.vsync = false;
    options.installDevices = false;
    desk::DesktopApp app(engine, options);
    std::string error;
    if (!app.open(&error)) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    for (int i = 0; i < 5; ++i) app.step();  // shaders compiled, glyphs and icons in the atlas
    if (gAllocations.load() == 0) {
        state.SkipWithError("the counting allocator is not in effect");
        return;
    }
    desk::RenderStats stats;
    const desk::GlFunctions& gl = app.context().gl();
    benchalloc::Counts allocations;
    for (auto _ : state) {
        stats.reset();
        const benchalloc::Counts before = benchalloc::Counts::now();
        app.drawFrame(stats);
        allocations += benchalloc::Counts::now() - before;
        gl.Finish();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["instances"] = stats.meshInstances;
    // Every allocation, and of those the ones made by C code calling malloc (with no C library of
    // ours in the draw, that is the GL driver: Mesa's software rasterizer allocates every frame).
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.total), benchmark::Counter::kAvgIterations);
    state.counters["malloc_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.malloced), benchmark::Counter::kAvgIterations);
    if (allocations.total > allocations.malloced)
        state.SkipWithError("the renderer allocated on the heap during steady frames");
}
BENCHMARK(BM_RendererFrame)->Arg(50)->Arg(400)->Arg(1500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
