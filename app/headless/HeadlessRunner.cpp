#include "app/headless/HeadlessRunner.h"

#include <algorithm>
#include <string>
#include <cstdio>

#include "app/headless/GameSession.h"
#include "economy/Purchase.h"
#include "app/headless/StateDump.h"
#include "app/headless/StopSignals.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "player/PlayerInventory.h"

namespace app {

namespace {

constexpr double kSlack = InputTimeline::kSlack;  // --seconds and progress marks are read the same way

}  // namespace

int HeadlessRunner::run() {
    eng::Engine& engine = session_.engine();
    InputTimeline& timeline = session_.timeline();

    // ---- set-up ----
    engine.onInput = [this] { session_.inputPhase(clock()); };

    // ---- loop ----
    while (!finished()) {
        if (engine.inBackground()) waitInBackground();
        else runOneFrame();
        // A pause waits for the frame's end; in the background every line runs here.
        timeline.runBetweenFrames(engine, clock());
    }

    // ---- tear-down ----
    engine.onInput = nullptr;
    if (session_.contentFailed()) {
        std::fprintf(stderr, "floatpark: %s\n", engine.scenes().lastError().c_str());
        return 1;
    }
    engine.quit();
    return 0;
}

bool HeadlessRunner::finished() const {
    GameSession& s = session_;
    if (s.contentFailed() || s.timeline().quitRequested() || s.engine().quitRequested()) return true;
    if (StopSignals::requested()) return true;
    if (endSeconds_ && clock() + kSlack >= *endSeconds_) return true;
    // In the background only a timeline line or the end of the run can happen next.
    return s.engine().inBackground() && !s.timeline().nextTime() && !endSeconds_;
}

void HeadlessRunner::runOneFrame() {
    ++frames_;
    session_.engine().runFrame(static_cast<float>(kFrameSeconds));
    if (progress_) {
        watchWallet();
        reportProgress();
    }
}

void HeadlessRunner::watchWallet() {
    eng::Object* player = session_.engine().world().findWithTag("Player");
    const fp::PlayerInventory* inv = player ? player->get<fp::PlayerInventory>() : nullptr;
    if (!inv) {
        lastWallet_ = -1;
        return;
    }
    if (lastWallet_ >= 0 && inv->coin > lastWallet_) earned_ += inv->coin - lastWallet_;
    lastWallet_ = inv->coin;
}

void HeadlessRunner::waitInBackground() {
    const double now = clock();
    double until = endSeconds_.value_or(now);
    if (auto next = session_.timeline().nextTime()) until = endSeconds_ ? std::min(*next, *endSeconds_) : *next;
    until = std::max(until, now);
    session_.engine().clock().advance(until - now);
    backgroundSeconds_ += until - now;
}

void HeadlessRunner::reportProgress() {
    if (clock() + kSlack < nextProgress_) return;
    // After a long stay in the background the clock may have passed several marks: report once.
    while (nextProgress_ <= clock() + kSlack) nextProgress_ += kProgressEverySeconds;
    const nlohmann::json dump = StateDump::snapshot(session_.engine());
    const auto& scene = dump["scene"];
    std::printf("[%7.1f s] scene %d %s  wallet %d  carried %zu  groups served %d", clock(), scene.value("index", -1),
                scene.value("name", std::string()).c_str(), dump.value("wallet", 0),
                dump.contains("carried") ? dump["carried"].size() : std::size_t{0}, dump.value("groupsServed", 0));
    if (lastWallet_ >= 0) {
        // A scene with a player: its pay-in zones and the money that came in.
        int finished = 0, open = 0;
        for (const fp::Purchase* p : session_.engine().world().findObjectsOfType<fp::Purchase>(true))
            ++(p->isFinish ? finished : open);
        std::printf("  zones %d bought %d open  earned %lld", finished, open, earned_);
        if (const Autopilot* bot = session_.autopilot()) {
            // What the attractions paid, as the bot saw them pay.
            const Autopilot::Payouts& p = bot->payouts();
            std::printf("  payouts drop %lld cannon %lld box %lld vip %lld", p.dropSlide, p.cannon, p.moneyBox, p.vip);
        }
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace app
