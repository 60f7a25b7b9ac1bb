/*
 * Builds a run in a fixed order and turns each set-up failure into a message and an exit status.
 * create() reads the timeline, locks the data folder, checks the files to be written, fills the
 * engine's configuration from the command line, then builds the engine and loads scene 0. The
 * session under construction owns all of it, so an early return undoes whatever was already done.
 * During play inputPhase() feeds the engine, and finish() settles the exit status.
 */
#include "app/headless/GameSession.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "app/headless/StateDump.h"
#include "app/headless/StopSignals.h"
#include "engine/DataFolder.h"
#include "engine/EventLog.h"
#include "engine/SceneManager.h"
#include "frame/GameRegistry.h"

namespace app {

namespace {

// One draw of random_device gives 32 bits, so two are joined: the first fills the upper half of
// the seed, the second the lower.
std::uint64_t freshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

GameSession::FolderLock::~FolderLock() { eng::unlockDataFolder(fd); }

// A variable that is set but empty counts as unset and falls through to the default.
std::filesystem::path GameSession::contentFolder(const CommandLine& args, const std::string& defaultDir) {
    if (args.contentDir) return *args.contentDir;
    if (const char* env = std::getenv("FLOATPARK_CONTENT"); env && *env) return env;
    return defaultDir;
}

// On success `status` is left untouched, so the caller should read it only when the result is
// null.
std::unique_ptr<GameSession> GameSession::create(const CommandLine& args, bool headless,
                                                 const std::string& defaultContentDir, int* status) {
    std::unique_ptr<GameSession> s(new GameSession(args));
    // Returning through this drops `s`, which destroys the engine, if there is one, and then lets
    // go of the folder lock.
    auto fail = [&](int code, const std::string& message) {
        std::fprintf(stderr, "floatpark: %s\n", message.c_str());
        *status = code;
        return nullptr;
    };

    // The timeline is read first, so that a bad line leaves no trace: no data folder made, no event log.
    if (args.inputFile) {
        std::string error;
        auto timeline = InputTimeline::load(*args.inputFile, &error);
        if (!timeline) return fail(2, error);
        s->timeline_ = std::move(*timeline);
    }
    if (args.autopilot) s->autopilot_.emplace();

    std::string folderError;
    eng::EngineConfig config;
    // Failure is told by the text in folderError, not by the returned path.
    config.dataDir = eng::resolveDataFolder(args.dataDir, &folderError);
    if (!folderError.empty()) return fail(1, folderError);
    s->lock_.fd = eng::lockDataFolder(config.dataDir, &folderError);
    if (s->lock_.fd < 0) return fail(1, folderError);
    // The files the run will write. A protected one is the player's choice, not damage: stop, and
    // leave it as it is.
    for (const char* name : {"prefs.sqlite", "test"}) {
        if (!eng::usableDataFile(config.dataDir / name, &folderError))
            return fail(1, folderError + "; the game does not start, so that nothing in it is lost");
    }
    config.contentDir = contentFolder(args, defaultContentDir);
    if (args.eventsFile) config.eventsFile = *args.eventsFile;
    config.cohort = args.cohort;
    // Presence decides, not the value: `--seed 0` is a given seed and is used as 0 in both front
    // ends.
    config.seed = args.seed ? *args.seed : headless ? 1 : freshSeed();
    config.ads = args.ads;
    config.now = args.now;
    config.offline = args.offline;
    config.headless = headless;

    // `config` is moved from here on, so settings must be filled in above this line.
    s->engine_ = std::make_unique<eng::Engine>(std::move(config));
    eng::Engine& engine = *s->engine_;
    if (!engine.startupWarning().empty()) std::fprintf(stderr, "floatpark: %s\n", engine.startupWarning().c_str());
    if (!engine.events().ok()) return fail(1, engine.events().file().string() + ": cannot write the event log");

    // The engine's own types were registered with the scene manager.
    fp::registerGameComponents(engine.registry());
    // Types and checks are both in place before the load below, since scene 0 is the first to need
    // them.
    fp::installGameSceneChecks(engine.scenes());
    if (!engine.scenes().loadSceneNow(0)) return fail(1, engine.scenes().lastError());
    return s;
}

void GameSession::inputPhase(double now) {
    timeline_.runInputPhase(*engine_, now);
    if (autopilot_) autopilot_->tick(*engine_);
}

bool GameSession::contentFailed() const { return engine_->scenes().failed(); }

int GameSession::finish(int status) {
    if (StopSignals::requested())
        std::fprintf(stderr, "floatpark: %s: the game quit and saved\n", StopSignals::name(StopSignals::which()));
    if (args_.dumpStateFile) {
        std::string error;
        // The dump reads the live engine. A failed write changes only a status of 0; an earlier
        // failure keeps its own code.
        if (!StateDump::write(*args_.dumpStateFile, *engine_, &error)) {
            std::fprintf(stderr, "floatpark: %s\n", error.c_str());
            if (status == 0) status = 1;
        }
    }
    return status;
}

}  // namespace app
