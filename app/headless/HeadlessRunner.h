#pragma once
// HeadlessRunner: plays a session without a window, in frames of 1/60 s as fast as the CPU allows.
//
// The run clock (seconds) is the frames run × 1/60 plus the seconds spent in the background; the
// input timeline, `--seconds` and the progress lines all read it. It equals the game time while the
// time scale is 1 and nothing went to the background; unlike game time it goes on at time scale 0,
// so a run always ends and a timeline can bring a stopped game back.
//
// No frames run in the background (as on a phone): the clock then jumps to the next timeline line
// (the device clock goes on by the same span) or to the end of the run. A run in the background with
// no line left and no `--seconds` could never come back, so it ends there.
//
// The run ends, and the application quits (Engine::quit: to the background, then the quit handlers,
// which write the save file), when the clock reaches `--seconds`, at a timeline `quit`, or when the
// game asks to quit: exit status 0. A scene that fails to load stops the run at once with status 1
// and the message naming the file and the place.
//
// A progress line: run clock, scene, wallet, carried items, groups served; in a scene with a player
// also the pay-in zones of the scene finished and still open, and `earned`: the coins that came into the wallet since the run
// began (every rise of the wallet from one frame to the next, watched only with progress lines on;
// money paid out and a new scene's start wallet are not subtracted).
#include <cstdint>
#include <optional>

namespace app {

class GameSession;

class HeadlessRunner {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kProgressEverySeconds = 10.0;

    // `seconds`: where the run ends (nullopt: at a quit only). `progress`: print a line on standard
    // output every kProgressEverySeconds of run clock.
    HeadlessRunner(GameSession& session, std::optional<double> seconds, bool progress)
        : session_(session), endSeconds_(seconds), progress_(progress) {}

    // Runs until the end; returns the exit status.
    int run();

    double clock() const { return backgroundSeconds_ + static_cast<double>(frames_) * kFrameSeconds; }

private:
    bool finished() const;
    void runOneFrame();
    void waitInBackground();
    void reportProgress();
    void watchWallet();

    GameSession& session_;
    std::optional<double> endSeconds_;
    bool progress_;
    std::uint64_t frames_ = 0;
    double backgroundSeconds_ = 0;
    double nextProgress_ = kProgressEverySeconds;
    long long earned_ = 0;   // coins into the wallet since the start (progress lines)
    int lastWallet_ = -1;    // the wallet after the last frame; -1 while no player is seen
};

}  // namespace app
