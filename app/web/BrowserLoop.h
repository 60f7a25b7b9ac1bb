#pragma once
// The game in a browser page.
//
//   frames    the browser calls one DesktopApp::step() per animation frame (it paces them; the
//             step never sleeps); when the run ends the loop stops and the session finishes as a
//             native run does.
//   storage   the data folder is a copy of the page's lasting storage (IndexedDB), filled before
//             main() runs (web/pre.js). Every write the game makes lasting (a replaced file, a
//             committed batch of preferences) marks it; at the end of that frame the folder goes
//             back to IndexedDB, one copy at a time, a later write waiting for the copy in flight.
//   page      fp_web_state() gives the state dump as JSON text, for the page's tests and tools.
#include <memory>

namespace app {
class GameSession;
}
namespace desk {
class DesktopApp;
}

namespace web {

// Hands the session and its open window to the browser's frame loop and returns at once.
void runInBrowser(std::unique_ptr<app::GameSession> session, std::unique_ptr<desk::DesktopApp> desktop);

}  // namespace web

extern "C" {
// The state dump of the running game as JSON text; valid until the next call.
const char* fp_web_state();
// Called by the page when an IndexedDB copy finished; `failed` non-zero when it did not land.
void fp_web_stored(int failed);
// Copies the data folder to IndexedDB now (the page calls it when it is hidden or closed).
void fp_web_store_now();
}
