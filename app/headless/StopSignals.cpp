#include "app/headless/StopSignals.h"

#include <csignal>
#include <initializer_list>

#ifndef __EMSCRIPTEN__
#include <signal.h>
#endif

namespace app::StopSignals {

namespace {

volatile std::sig_atomic_t received = 0;

#ifndef __EMSCRIPTEN__
void onStopSignal(int signal) { received = signal; }
#endif

}  // namespace

void install() {
#ifndef __EMSCRIPTEN__
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the next one of these signals takes its default action again.
    // SA_RESTART: a write or a read the signal lands in goes on rather than failing.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
#endif
}

bool requested() { return received != 0; }

int which() { return received; }

const char* name(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
#ifdef SIGHUP
        case SIGHUP: return "SIGHUP";
#endif
        default: return "a stop signal";
    }
}

}  // namespace app::StopSignals
