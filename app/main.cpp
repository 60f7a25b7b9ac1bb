// floatpark: one executable for every front end and tool.
//
//   floatpark [options]              a window (when this build has one), else headless
//   floatpark --headless [options]   the fixed-step runner
//   floatpark prefs ... / scenes     tools on the data folder and the content
//
// Exit statuses: 0 a run that ended normally, 2 a usage error, 1 a content or data error.
#include <cstdio>
#include <iostream>

#include "app/headless/CommandLine.h"
#include "app/headless/GameSession.h"
#include "app/headless/HeadlessRunner.h"
#include "app/headless/PrefsCommand.h"
#include "app/headless/ScenesCommand.h"
#include "app/headless/StopSignals.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "frame/BackButton.h"
#ifdef FP_HAVE_DESKTOP
#include "app/desktop/DesktopApp.h"
#define FP_MAIN_HAS_WINDOW 1
#endif
#ifdef __EMSCRIPTEN__
#include <memory>
#ifdef FP_MAIN_HAS_WINDOW
#include "app/web/BrowserLoop.h"
#endif
#endif

#ifndef FP_CONTENT_DIR
#define FP_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
    std::string error;
    auto args = app::CommandLine::parse(argc, argv, &error);
    if (!args) {
        std::fprintf(stderr, "floatpark: %s\n(floatpark --help lists the options)\n", error.c_str());
        return 2;
    }
    switch (args->command) {
        case app::CommandLine::Command::Help: std::fputs(app::CommandLine::usage(), stdout); return 0;
        case app::CommandLine::Command::Prefs: return app::PrefsCommand(*args).run(std::cout, std::cerr);
        case app::CommandLine::Command::Scenes:
            return app::ScenesCommand(app::GameSession::contentFolder(*args, FP_CONTENT_DIR)).run(std::cout, std::cerr);
        case app::CommandLine::Command::Run: break;
    }

    bool headless = args->headless;
#ifndef FP_MAIN_HAS_WINDOW
    if (!headless) {
        std::fprintf(stderr, "floatpark: this build has no window; running headless\n");
        headless = true;
    }
#endif

    if (headless && (args->screenshotFile || args->stats || args->windowWidth))
        std::fprintf(stderr, "floatpark: --screenshot, --stats and --window-size are for the window; ignored headless\n");

    // From here on a stop signal quits the game the normal way (saved, logged, dumped).
    app::StopSignals::install();
    int status = 0;
    auto session = app::GameSession::create(*args, headless, FP_CONTENT_DIR, &status);
    if (!session) return status;
#ifdef FP_MAIN_HAS_WINDOW
    if (!headless) {
        desk::DesktopOptions window;
        window.screenshotPath = args->screenshotFile.value_or("");
        window.seconds = args->seconds;
        window.stats = args->stats;
        if (args->windowWidth) window.width = *args->windowWidth;
        if (args->windowHeight) window.height = *args->windowHeight;
        app::GameSession* s = session.get();
        // A stop signal quits after the frame, as the window's close button does.
        window.inputPhase = [s](double runSeconds) {
            if (app::StopSignals::requested()) s->engine().requestQuit();
            s->inputPhase(runSeconds);
        };
        window.betweenFrames = [s](double runSeconds) {
            if (app::StopSignals::requested()) s->engine().requestQuit();
            s->timeline().runBetweenFrames(s->engine(), runSeconds);
        };
        // Escape (a phone's back key) closes the screen on top; with none open the window quits.
        window.onEscape = [s] { return fp::BackButton::press(s->engine().world()); };
#ifdef __EMSCRIPTEN__
        window.paceFrames = false;
        // A page is left by the browser, not by a key: Escape only closes screens.
        window.onEscape = [s] {
            fp::BackButton::press(s->engine().world());
            return true;
        };
        auto desktop = std::make_unique<desk::DesktopApp>(session->engine(), std::move(window));
        if (!desktop->open(&error)) {
            std::fprintf(stderr, "floatpark: cannot draw in this page: %s\n", error.c_str());
            return 2;
        }
        web::runInBrowser(std::move(session), std::move(desktop));
        return 0;
#else
        desk::DesktopApp desktop(session->engine(), std::move(window));
        if (!desktop.open(&error)) {
            // As runDesktop: status 2, with a hint, rather than a silent endless run without a window.
            std::fprintf(stderr, "floatpark: cannot open a window: %s (--headless runs without one)\n", error.c_str());
            return 2;
        }
        return session->finish(desktop.run());
#endif
    }
#endif
    status = app::HeadlessRunner(*session, args->seconds, args->progress).run();
    return session->finish(status);
}
