#pragma once
// CommandLine: the arguments of `floatpark`, parsed and checked before anything starts.
//
//   floatpark [--headless] [run options]        play (a window, or headless)
//   floatpark prefs list|get KEY|set KEY int|float|string VALUE|delete KEY [--data-dir DIR]
//   floatpark scenes                             the build list
//
// Every value is checked here, at the door: a bad one is a usage error (the caller prints the
// message on standard error and exits with status 2), so the run never starts half-configured.
// Options take their value as the next argument or after '=' (`--seed 7`, `--seed=7`).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace app {

class CommandLine {
public:
    enum class Command { Run, Prefs, Scenes, Help };

    Command command = Command::Run;

    // ---- run options ----
    bool headless = false;
    std::optional<std::string> dataDir;      // --data-dir; also for `prefs`
    std::string cohort;                      // --cohort (default empty)
    std::optional<std::uint64_t> seed;       // --seed; unset: 1 headless, a fresh one in the window
    eng::AdsMode ads = eng::AdsMode::None;   // --ads none|fill|cancel
    std::optional<double> now;               // --now, seconds since 1970-01-01 local time
    bool offline = false;                    // --offline
    std::optional<std::string> eventsFile;   // --events
    std::optional<double> seconds;           // --seconds, run seconds (>= 0)
    bool autopilot = false;                  // --autopilot
    std::optional<std::string> inputFile;    // --input
    std::optional<std::string> dumpStateFile;  // --dump-state
    std::optional<std::string> screenshotFile; // --screenshot (window)
    bool stats = false;                      // --stats (window)
    std::optional<int> windowWidth;          // --window-size WxH (window), screen points; unset: 540 × 960
    std::optional<int> windowHeight;
    bool progress = false;                   // --progress (headless)
    std::optional<std::string> contentDir;   // --content (hidden: tests and tools)

    // ---- prefs subcommand ----
    std::string prefsAction;                 // "list", "get", "set" or "delete"
    std::string prefsKey;                    // get, set, delete
    std::string prefsType;                   // set: "int", "float" or "string"
    std::string prefsValue;                  // set: checked against the type by PrefsCommand

    // `args` without the program name. nullopt, with `error` set to a one-line message naming the
    // offending argument, for a usage error.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string* error);
    static std::optional<CommandLine> parse(int argc, char** argv, std::string* error);

    // The usage text printed for --help and after a usage error.
    static const char* usage();
};

}  // namespace app
