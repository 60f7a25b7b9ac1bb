#pragma once
// GameSession: one run of the game, shared by both front ends: the engine made from the command
// line, the first scene loaded, the input timeline and the autopilot, and what happens at the end.
//
//   set-up    create(): data folder, content folder, timeline file, engine, components, scene 0
//   play      the front end runs frames and calls inputPhase() in the engine's input phase
//   tear-down finish(): the state dump
//
// One game at a time on a data folder: create() takes the folder's lock and refuses (status 1)
// while another game holds it. A store or save file that is write-protected or not a regular file
// stops the run (status 1) before anything is opened: playing on would lose every change, and
// treating it as damaged would move the player's progress aside. SIGTERM, SIGINT and SIGHUP end
// the run as a quit does once the executable installed StopSignals (see StopSignals.h).
//
// The content folder is `--content DIR`, else $FLOATPARK_CONTENT, else the build's default.
// Exit statuses as the command line documents them: 2 usage (a bad timeline line), 1 content or data.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/headless/Autopilot.h"
#include "app/headless/CommandLine.h"
#include "app/headless/InputTimeline.h"
#include "engine/Engine.h"

namespace app {

class GameSession {
public:
    // Builds the session; on failure returns nullptr, prints the message on standard error and sets
    // `status` to the exit status. `headless` is the front end that will really run (it decides the
    // default seed: 1 headless, a fresh one in the window).
    static std::unique_ptr<GameSession> create(const CommandLine& args, bool headless,
                                               const std::string& defaultContentDir, int* status);

    // `--content DIR`, else $FLOATPARK_CONTENT, else `defaultDir`.
    static std::filesystem::path contentFolder(const CommandLine& args, const std::string& defaultDir);

    eng::Engine& engine() { return *engine_; }
    InputTimeline& timeline() { return timeline_; }
    const CommandLine& args() const { return args_; }
    // The bot of `--autopilot`, or none.
    const Autopilot* autopilot() const { return autopilot_ ? &*autopilot_ : nullptr; }

    // The input phase at run clock `now` (seconds): the timeline's due lines, then the autopilot.
    void inputPhase(double now);
    // The content fault that stops the run, if any (a scene that failed to load).
    bool contentFailed() const;
    // Ends the run: writes --dump-state; returns the exit status (`status`, or 1 when the dump failed).
    int finish(int status);

private:
    explicit GameSession(CommandLine args) : args_(std::move(args)) {}
    // The engine (and its store) goes before the data folder's lock is let go.
    struct FolderLock {
        int fd = -1;
        ~FolderLock();
    };

    CommandLine args_;
    FolderLock lock_;  // declared before engine_, so released after it
    std::unique_ptr<eng::Engine> engine_;
    InputTimeline timeline_;
    std::optional<Autopilot> autopilot_;
};

}  // namespace app
