#include "engine/Engine.h"

#include <algorithm>
#include <cstdio>

#include "engine/Audio.h"
#include "engine/ComponentRegistry.h"
#include "engine/DeviceClock.h"
#include "engine/EventLog.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/NavSystem.h"
#include "engine/Physics.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace eng {

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    random_ = std::make_unique<Random>(config_.seed);
    if (config_.memoryPrefs || config_.dataDir.empty()) {
        prefs_ = PreferenceStore::openInMemory();
    } else {
        prefs_ = PreferenceStore::open(config_.dataDir / "prefs.sqlite", &startupWarning_);
        if (!prefs_) prefs_ = PreferenceStore::openInMemory();
    }
    clock_ = config_.now ? std::make_unique<DeviceClock>(*config_.now) : std::make_unique<DeviceClock>();
    std::filesystem::path events = config_.eventsFile;
    if (events.empty() && !config_.dataDir.empty()) events = config_.dataDir / "events.jsonl";
    events_ = std::make_unique<EventLog>(time_, events);
    services_ = std::make_unique<PublishingServices>(*events_, config_.cohort, config_.ads);
    input_ = std::make_unique<Input>();
    audio_ = std::make_unique<NullAudio>();
    haptics_ = std::make_unique<Haptics>();
    // The text form of write (an empty field list): a pulse on every money note must not allocate.
    haptics_->onPulse = [this] { events_->write("haptic", {}); };
    registry_ = std::make_unique<ComponentRegistry>();
    tweens_ = std::make_unique<TweenManager>();
    world_ = std::make_unique<World>(*this);
    physics_ = std::make_unique<Physics>(*world_);
    nav_ = std::make_unique<NavSystem>(*world_);
    scenes_ = std::make_unique<SceneManager>(*this);
    networkReachable_ = !config_.offline;
}

Engine::~Engine() {
    // The world goes first: its components may still reach the services while they are destroyed.
    scenes_.reset();
    tweens_->cancelAll();
    world_->destroyScene();
    world_.reset();
    nav_.reset();
    physics_.reset();
}

void Engine::setAudio(std::unique_ptr<AudioOutput> a) {
    if (a) audio_ = std::move(a);
}

void Engine::setHaptics(std::unique_ptr<Haptics> h) {
    if (!h) return;
    h->setEnabled(haptics_->enabled());
    h->onPulse = std::move(haptics_->onPulse);
    haptics_ = std::move(h);
}

void Engine::runFrame(float realSeconds) {
    prefs_->beginFrame();  // the frame's preference writes are one transaction, committed at its end
    Time& t = time_;
    t.frameCount++;
    t.unscaledDeltaTime = realSeconds;
    // A long frame (a stall, a debugger stop) advances game time only as far as physics can step in
    // one frame: waits, tweens and agents then never run ahead of the triggers and bodies they rely on.
    const float maxDelta = float(t.maxStepsPerFrame) * t.fixedDeltaTime;
    t.deltaTime = std::min(realSeconds * t.timeScale, maxDelta);
    t.time += t.deltaTime;
    t.unscaledTime += realSeconds;
    clock_->advance(realSeconds);
    services_->update(realSeconds);

    world_->runStarts();

    physicsDebt_ += t.deltaTime;
    int steps = 0;
    constexpr double kSlack = 1e-7;  // 1/60 s frames must add up to whole 0.02 s steps
    while (physicsDebt_ + kSlack >= t.fixedDeltaTime && steps < t.maxStepsPerFrame) {
        physicsDebt_ -= t.fixedDeltaTime;
        ++steps;
        const float frameDelta = t.deltaTime;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        t.fixedStepCount++;
        t.fixedTime += t.fixedDeltaTime;
        world_->runFixedUpdate();
        physics_->step(t.fixedDeltaTime);
        world_->routines().resumePhysicsWaits();
        t.deltaTime = frameDelta;
        t.inFixedStep = false;
    }
    // The frame's time is capped above, so the debt left is under one step; a cap changed between
    // frames could still leave a backlog, which is given up rather than carried.
    if (steps == t.maxStepsPerFrame && physicsDebt_ > t.fixedDeltaTime) physicsDebt_ = 0;

    world_->runStarts();
    if (onInput) onInput();
    world_->runUpdate();
    nav_->update(t.deltaTime);
    world_->routines().resumeFrameWaits();
    tweens_->update(t.deltaTime, t.unscaledDeltaTime);
    world_->runLateUpdate();
    world_->flushDestroys();
    scenes_->applyPendingLoad();
    prefs_->endFrame();
}

void Engine::goToBackground() {
    if (background_) return;
    background_ = true;
    world_->broadcastPause(true);
}

void Engine::comeBack() {
    if (!background_) return;
    background_ = false;
    world_->broadcastPause(false);
}

void Engine::quit() {
    if (quit_) return;
    goToBackground();
    quit_ = true;
    world_->broadcastQuit();
}

}  // namespace eng
