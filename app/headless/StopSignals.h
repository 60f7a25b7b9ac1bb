#pragma once
// StopSignals: a logout, a shutdown or Ctrl-C (SIGHUP, SIGTERM, SIGINT) ends the game as a quit
// does, so the save file, the preferences and the state dump are written and the quit is logged.
//
// The handler only records which signal came (async-signal-safe); the front end's loop asks
// requested() between frames and then leaves the normal way. After the first such signal the
// default action is back: a second Ctrl-C ends a game that hangs at once.
// A browser page has no signals: there install() does nothing and requested() stays false.
namespace app::StopSignals {

void install();
bool requested();
// The signal that asked for the stop, 0 when none; its name ("SIGTERM") for the message.
int which();
const char* name(int signal);

}  // namespace app::StopSignals
