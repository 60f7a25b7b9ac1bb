#pragma once
// InputTimeline: a script of what a player and the phone do, read from `--input FILE`.
//
// One command a line, `SECONDS COMMAND ARGS`, SECONDS counted on the run clock from the start of the
// run; blank lines and lines whose first non-blank character is '#' are skipped; times never go
// backwards from one line to the next.
//
//   move X Z        hold the joystick in the ground direction (X, Z) (length up to 1); `move 0 0` releases
//   walkto NAME     steer toward the active object NAME until the player stands in its trigger, then release
//   press NAME      click the UI button on the active object NAME
//   back            the back key (Escape, a phone's back button): closes the screen on top; with no
//                   screen open it quits as the application does, ending the run, as the window does
//   pause / resume  the application goes to the background / comes back
//   clock HOURS     move the device clock by HOURS (negative sets it back)
//   network on|off  network reachability
//   quit            quit as the application does, ending the run
//
// NAME is the rest of the line, so names may hold blanks. A line that breaks these rules makes the
// whole file unusable: load() reports "FILE:LINE: what is wrong" and the run does not start.
//
// When commands run. The front end's run clock counts the seconds of frames run plus the seconds spent
// in the background, where no frame runs; headless a frame counts 1/60 s (whatever the time scale, so a
// game stopped at time scale 0 can still be brought back by a later line), in the window its real
// time. A command runs at the first moment the clock reaches its time:
//   - in the engine's input phase of the first frame whose clock is at or past it (runInputPhase);
//   - `pause` waits for the end of that frame, since an application goes to the background between
//     frames, never inside one; it and the lines due with it then run between frames (runBetweenFrames);
//   - while in the background the headless runner advances the clock straight to the next line's time
//     (the device clock goes on meanwhile) and runs it between frames, so a `resume` at 20 after a
//     `pause` at 10 means ten seconds away, and the first frame after it reads 20 + 1/60 (the window
//     waits those ten seconds in real time).
// A command that names an object that is not there (not found, or not active) is skipped with a
// warning "FILE:LINE: ..." on standard error; the run goes on.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/WalkToTarget.h"
#include "engine/Math.h"

namespace eng {
class Engine;
}

namespace app {

class InputTimeline {
public:
    enum class Kind { Move, WalkTo, Press, Back, Pause, Resume, Clock, Network, Quit };
    struct Command {
        double at = 0;              // run seconds
        Kind kind = Kind::Quit;
        eng::Vec2 direction{0};     // move
        std::string name;           // walkto, press
        double hours = 0;           // clock
        bool on = true;             // network
        int line = 0;               // in the file, from 1
    };

    // Clocks and line times are sums of decimals: a line is due when the clock is within this many
    // seconds of its time, so that 20 + 1/60 does not miss a line at it by a rounding.
    static constexpr double kSlack = 1e-9;

    InputTimeline() = default;  // empty: nothing ever happens
    // Reads the file; nullopt with `error` = "FILE:LINE: message" (or "FILE: message" when unreadable).
    static std::optional<InputTimeline> load(const std::filesystem::path& file, std::string* error);
    // The same from text; `fileName` is used in messages.
    static std::optional<InputTimeline> parse(std::string_view text, const std::string& fileName,
                                              std::string* error);

    // In the input phase of a frame at run clock `now` (seconds): runs every due command up to the
    // first `pause`, then steers an ongoing walkto.
    void runInputPhase(eng::Engine& engine, double now);
    // Between frames (after one, or in the background) at run clock `now`: runs every due command.
    void runBetweenFrames(eng::Engine& engine, double now);

    // The time of the next command, nullopt when none is left.
    std::optional<double> nextTime() const;
    // A `quit` has run; nothing after it runs.
    bool quitRequested() const { return quit_; }
    const std::vector<Command>& commands() const { return commands_; }

private:
    void run(eng::Engine& engine, const Command& c);
    void warn(const Command& c, const std::string& message) const;

    std::string fileName_;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    bool quit_ = false;
    WalkToTarget walk_;
};

}  // namespace app
