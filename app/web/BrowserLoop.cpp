#include "app/web/BrowserLoop.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/desktop/DesktopApp.h"
#include "app/headless/GameSession.h"
#include "app/headless/StateDump.h"
#include "engine/DataFolder.h"

namespace web {

namespace {

struct BrowserRun {
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<desk::DesktopApp> desktop;
    bool written = false;  // data written since the last copy began
    bool storing = false;  // a copy to IndexedDB is in flight
    bool ended = false;
    std::string stateText;
};

// The page has one game; the browser's callbacks reach it through here.
BrowserRun* run = nullptr;

void markWritten() {
    if (run) run->written = true;
}

void storeIfWritten() {
    if (!run || !run->written || run->storing) return;
    run->written = false;
    run->storing = true;
    EM_ASM({ Module.storeDataFolder(); });
}

void frame(void*) {
    if (!run || run->ended) return;
    if (!run->desktop->step()) {
        run->ended = true;
        emscripten_cancel_main_loop();
        run->session->finish(run->desktop->finish());
        std::fflush(stdout);
        EM_ASM({
            if (Module.onGameEnded) Module.onGameEnded();
        });
    }
    storeIfWritten();
}

}  // namespace

void runInBrowser(std::unique_ptr<app::GameSession> session, std::unique_ptr<desk::DesktopApp> desktop) {
    run = new BrowserRun;
    run->session = std::move(session);
    run->desktop = std::move(desktop);
    eng::setDataWrittenHook(&markWritten);
    // Whatever the start wrote (a fresh store, a restored save) is lasting from the first frame.
    run->written = true;
    emscripten_set_main_loop_arg(&frame, nullptr, 0, false);
}

}  // namespace web

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* fp_web_state() {
    if (!web::run) return "{}";
    web::run->stateText = app::StateDump::snapshot(web::run->session->engine()).dump();
    return web::run->stateText.c_str();
}

EMSCRIPTEN_KEEPALIVE void fp_web_stored(int failed) {
    if (!web::run) return;
    web::run->storing = false;
    if (failed) {
        std::fprintf(stderr, "floatpark: the browser's storage did not take the data folder; trying again\n");
        web::run->written = true;
    }
    web::storeIfWritten();
}

EMSCRIPTEN_KEEPALIVE void fp_web_store_now() {
    if (!web::run) return;
    web::run->written = true;
    web::storeIfWritten();
}

}  // extern "C"
