#pragma once
// DesktopApp: the window front end. It opens an SDL window with an OpenGL (ES) context and plays
// whatever scene the engine runs, through the engine's scene, UI model, audio, haptics and input
// interfaces only.
//
//   set-up    open(): window and context, renderer, UI painter, SDL audio and haptics installed
//             into the engine (taking over the volumes and music set so far)
//   loop      step(): events · the screen's shape into the scene's cameras · one engine frame (the input phase steers the joystick, delivers
//             button clicks, then calls `inputPhase`) · draw the world and the UI · swap ·
//             `betweenFrames`
//   tear-down finish(): the screenshot, the statistics line, Engine::quit()
//
// Lifecycle: the window losing focus or being minimised sends the application to the background
// (no frames run, the device clock goes on); getting it back brings it back. Closing the window
// quits as the application does; so does Escape (or a phone's back key) when `onEscape` is empty or
// answers that it closed nothing (the game closes its top screen first).
//
// While open, the app owns Engine::onInput (set in open(), cleared in finish()): other input
// sources plug in through `inputPhase` instead.
//
// The run clock (seconds) is the real time of the frames plus the time spent in the background;
// with `fixedFrameSeconds` every frame counts exactly that, however long it took to draw.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/desktop/FloatingJoystick.h"
#include "app/desktop/FrameStats.h"
#include "app/desktop/RenderStats.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/UiPainter.h"
#include "engine/Ref.h"

union SDL_Event;

namespace eng {
class Engine;
class UIButton;
class UIScroll;
}  // namespace eng

namespace desk {

class GlContext;
class TextureAtlas;
class TextCache;
class SpriteBook;
class Renderer;
class UiPainter;

struct DesktopOptions {
    std::string screenshotPath;              // --screenshot: PNG of the last frame at the end; empty: none
    std::optional<double> seconds;           // --seconds: the run ends when the run clock reaches it
    bool stats = false;                      // --stats: print the frame statistics line at the end
    int width = 540;                         // window size in screen points (portrait, as a phone)
    int height = 960;
    // Called in every frame's input phase with the run clock (the input timeline, the autopilot).
    std::function<void(double runSeconds)> inputPhase;
    // Called after every frame and while in the background (timeline lines that wait for a
    // frame's end, such as `resume`).
    std::function<void(double runSeconds)> betweenFrames;
    // Escape and the back key: called first; true when it closed a screen. Empty, or false: quit.
    std::function<bool()> onEscape;

    // ---- for tests and tools ----
    double fixedFrameSeconds = 0;            // > 0: frames of exactly this many seconds, no pacing
    bool paceFrames = true;                  // false where the host paces frames (a browser): never sleep
    int maxFrames = 0;                       // > 0: the run ends after this many frames
    bool vsync = true;
    bool forceDesktopGl = false;             // skip the OpenGL ES attempt
    bool installDevices = true;              // put SdlAudio and SdlHaptics into the engine
};

// Runs the window until the run ends; returns the exit status (0 normal, 1 a content fault or a
// screenshot that could not be written, 2 no window or GL context could be opened).
int runDesktop(eng::Engine& engine, const DesktopOptions& options);

class DesktopApp {
public:
    DesktopApp(eng::Engine& engine, DesktopOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens everything (see set-up); false with the reason in `error`.
    bool open(std::string* error);
    // One iteration of the loop; false once the run has ended.
    bool step();
    // Steps until the end, then finish(); returns the exit status.
    int run();
    // The screenshot, the statistics line and Engine::quit() (not after a content fault); returns
    // the exit status. Idempotent.
    int finish();

    // Handles one event as if it came from the window (tests inject presses and keys here, or
    // push them with SDL_PushEvent before step()).
    void handleEvent(const SDL_Event& e);
    // Draws the current state (world, UI, joystick, advertisement sign) without swapping.
    void drawFrame(RenderStats& stats);
    // Draws the current state again and reads it back (before the swap).
    Image capture();

    double runClock() const { return runClock_; }
    int frames() const { return stats_.frames(); }
    const FrameStats& frameStats() const { return stats_; }
    const FloatingJoystick& joystick() const { return joystick_; }
    const GlContext& context() const { return *ctx_; }
    Renderer& renderer() { return *renderer_; }
    eng::Engine& engine() { return engine_; }
    // Framebuffer pixels per window point (2 on a high-DPI screen).
    float pixelsPerPoint() const;

private:
    void inputPhase();
    void tellCamerasTheScreenShape();
    void pointerDown(std::int64_t id, float x, float y);
    void pointerMove(std::int64_t id, float x, float y);
    void pointerUp(std::int64_t id, float x, float y);
    void wheel(float notches);
    UiHit pickAt(float x, float y) const;  // x, y in window points
    void toBackground();
    void fromBackground();
    bool ended() const;

    eng::Engine& engine_;
    DesktopOptions options_;
    std::unique_ptr<GlContext> ctx_;
    std::unique_ptr<TextureAtlas> atlas_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<SpriteBook> sprites_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UiPainter> ui_;
    FloatingJoystick joystick_;
    FrameStats stats_;

    // The pointer that is down (mouse: -1, a finger: its id), and what it pressed.
    std::optional<std::int64_t> pointer_;
    eng::Ref<eng::UIButton> pressedButton_;
    bool pointerOnUi_ = false;
    // A press on a list: past a few points of travel it scrolls the list and presses nothing.
    eng::Ref<eng::UIScroll> pressedScroll_;
    float scrollPixelsPerCanvasPixel_ = 1;
    float pointerLastY_ = 0;
    float pointerTravel_ = 0;
    bool scrolling_ = false;
    eng::Vec2 mouse_{0, 0};  // where the mouse was last seen, in window points (for the wheel)
    eng::Ref<eng::UIButton> clickQueued_;  // delivered in the next input phase
    bool windowSentBackground_ = false;
    bool quit_ = false;
    bool finished_ = false;
    int status_ = 0;
    double runClock_ = 0;
    std::uint64_t lastCounter_ = 0;
};

}  // namespace desk
