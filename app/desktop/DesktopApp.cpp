/*
 * Runs the game in a desktop window: it turns SDL events into steering, clicks and scrolling,
 * advances the engine and draws the result. open() must succeed before step(), which polls events,
 * runs one engine frame and paints it; run() repeats that and ends with finish(). Events do not
 * act on the game's buttons directly: they change the joystick and the queued click, which
 * inputPhase() hands over when the engine calls onInput. Pointer positions are in window points,
 * while drawing and picking use drawable pixels, so pixelsPerPoint() links the two.
 */
#include "app/desktop/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/desktop/GlContext.h"
#include "app/desktop/Renderer.h"
#include "app/desktop/SdlAudio.h"
#include "app/desktop/SdlHaptics.h"
#include "app/desktop/SpriteBook.h"
#include "app/desktop/TextCache.h"
#include "app/desktop/TextureAtlas.h"
#include "app/desktop/UiPainter.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/PublishingServices.h"
#include "engine/SceneManager.h"
#include "engine/DeviceClock.h"
#include "engine/UIButton.h"
#include "engine/UIScroll.h"
#include "engine/World.h"

namespace desk {

namespace {

constexpr double kMaxFrameSeconds = 0.1;  // a stall (a drag of the window) never becomes a leap
// The window is steered by a drag (mouse or finger) and by the keys of handleEvent.
constexpr const char* kWindowSteerHint = "Drag or use WASD / arrows to move";

}  // namespace

// Returns 2 when the window or its drawing resources cannot be opened; otherwise the status of
// finish(), which is 1 after a failed scene or screenshot.
int runDesktop(eng::Engine& engine, const DesktopOptions& options) {
    DesktopApp app(engine, options);
    std::string error;
    if (!app.open(&error)) {
        std::fprintf(stderr, "floatpark: %s\n", error.c_str());
        return 2;
    }
    return app.run();
}

DesktopApp::DesktopApp(eng::Engine& engine, DesktopOptions options) : engine_(engine), options_(std::move(options)) {}

DesktopApp::~DesktopApp() {
    // The callback holds a pointer to this object, so the engine must not keep it. The context
    // exists whenever open() got as far as installing it.
    if (engine_.onInput && ctx_) engine_.onInput = nullptr;
    // GL objects go while their context is still current.
    renderer_.reset();
    if (ui_) ui_->release();
    ui_.reset();
    if (atlas_ && ctx_) atlas_->release(ctx_->gl());
    sprites_.reset();
    text_.reset();
    atlas_.reset();
    ctx_.reset();
}

// Each stage takes references to the ones before it, so the order matters. After a failure the
// members made so far stay set, and the destructor releases them, testing for those that were
// never made.
bool DesktopApp::open(std::string* error) {
    GlContextOptions go;
    go.width = options_.width;
    go.height = options_.height;
    // A fixed frame time turns vsync off, so such a run is not held to the display's rate.
    go.vsync = options_.vsync && options_.fixedFrameSeconds <= 0;
    go.forceDesktop = options_.forceDesktopGl;
    ctx_ = GlContext::open(go, error);
    if (!ctx_) return false;
    atlas_ = std::make_unique<TextureAtlas>();
    text_ = std::make_unique<TextCache>(*atlas_);
    if (!text_->open(error)) return false;
    sprites_ = std::make_unique<SpriteBook>(*atlas_, *text_);
    renderer_ = std::make_unique<Renderer>(*ctx_, *atlas_, *text_, *sprites_);
    if (!renderer_->init(error)) return false;
    ui_ = std::make_unique<UiPainter>(*ctx_, *atlas_, *text_, *sprites_);
    if (!ui_->init(error)) return false;
    // Common characters up front, so the first frames do not rasterise them one by one.
    for (char32_t c = 32; c < 127; ++c) text_->glyph(FontFace::Bold, c);
    // The loop covers codes 32 to 126, the 95 printable ASCII characters; uploading after it sends
    // them together.
    atlas_->upload(ctx_->gl());

    if (options_.installDevices) {
        // The game may have set volumes and music before the window opened: carry them over.
        eng::AudioOutput& before = engine_.audio();
        // Everything needed from the old output is read before setAudio() replaces it; the
        // reference must not be used after that.
        const float music = before.volume("MusicVolume"), sfx = before.volume("SfxVolume");
        std::string playing;
        // The name of the current music is known only from a NullAudio; with another output the
        // string stays empty and no music is started here.
        if (auto* null = dynamic_cast<eng::NullAudio*>(&before)) playing = null->music;
        auto audio = std::make_unique<SdlAudio>();
        audio->setVolume("MusicVolume", music);
        audio->setVolume("SfxVolume", sfx);
        if (!playing.empty()) audio->playMusic(playing);
        engine_.setAudio(std::move(audio));
        engine_.setHaptics(std::make_unique<SdlHaptics>());
    }
    engine_.onInput = [this] { inputPhase(); };
    engine_.input().setSteerHint(kWindowSteerHint);
    // Touches arrive as finger events; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Taken last, so the loading time above does not count towards a frame.
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

// A window 1280 points wide with a 2560 pixel drawable gives 2. A window without width gives 1,
// which avoids a division by zero.
float DesktopApp::pixelsPerPoint() const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    ctx_->windowSize(ww, wh);
    ctx_->drawableSize(dw, dh);
    return ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f;
}

// ---- events -----------------------------------------------------------------------------------

void DesktopApp::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                // One minimise can send several of these events; toBackground() sends the engine
                // away once and ignores the rest.
                case SDL_WINDOWEVENT_HIDDEN: toBackground(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: fromBackground(); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // A held key is already set in the joystick, so its repeats carry nothing new.
            if (down && e.key.repeat) break;
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_W:
                case SDL_SCANCODE_UP: joystick_.setKey(SteerKey::Up, down); break;
                case SDL_SCANCODE_S:
                case SDL_SCANCODE_DOWN: joystick_.setKey(SteerKey::Down, down); break;
                case SDL_SCANCODE_A:
                case SDL_SCANCODE_LEFT: joystick_.setKey(SteerKey::Left, down); break;
                case SDL_SCANCODE_D:
                case SDL_SCANCODE_RIGHT: joystick_.setKey(SteerKey::Right, down); break;
                case SDL_SCANCODE_ESCAPE:
                case SDL_SCANCODE_AC_BACK:
                    // onEscape returning true means the key was used, for example to close a
                    // screen. Without a handler, or when it returns false, the key quits.
                    if (down && !(options_.onEscape && options_.onEscape())) quit_ = true;
                    break;
                default: break;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // The position is remembered because wheel() needs to know which list lies under the
            // mouse.
            if (e.button.which != SDL_TOUCH_MOUSEID)
                mouse_ = eng::Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // The mouse takes part as pointer -1, while fingers use the ids SDL gives them, so
            // both share the same three pointer methods.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointerDown(-1, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                mouse_ = eng::Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                pointerMove(-1, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointerUp(-1, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEWHEEL:
            // A flipped direction has the opposite sign, so it is negated: a y of 1 becomes -1,
            // and wheel() sees one convention.
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                wheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 0, wh = 0;
            ctx_->windowSize(ww, wh);
            // SDL gives finger positions as fractions of the window: 0.5 in a window 800 points
            // wide becomes 400, the same unit as the mouse.
            const float x = e.tfinger.x * static_cast<float>(ww), y = e.tfinger.y * static_cast<float>(wh);
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) pointerDown(id, x, y);
            else if (e.type == SDL_FINGERMOTION) pointerMove(id, x, y);
            else pointerUp(id, x, y);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // The cast gives null when other haptics are installed, and then there is nothing to
            // refresh.
            if (auto* h = dynamic_cast<SdlHaptics*>(&engine_.haptics())) h->refresh();
            break;
        default: break;
    }
}

// Takes window points and scales them, since the canvases are laid out in drawable pixels.
UiHit DesktopApp::pickAt(float x, float y) const {
    int dw = 0, dh = 0;
    ctx_->drawableSize(dw, dh);
    const float ppp = pixelsPerPoint();
    return UiPainter::pick(engine_.world(), eng::Vec2(x * ppp, y * ppp),
                           eng::Vec2(static_cast<float>(dw), static_cast<float>(dh)));
}

// What lies under the press decides the whole gesture: on the UI it can become a click or a
// scroll, elsewhere it steers, even if the pointer later crosses a button.
void DesktopApp::pointerDown(std::int64_t id, float x, float y) {
    if (pointer_) return;  // one pointer steers at a time
    pointer_ = id;
    const UiHit hit = pickAt(x, y);
    pressedButton_ = hit.button;
    pointerOnUi_ = hit.onUi;
    pressedScroll_ = hit.scroll;
    scrollPixelsPerCanvasPixel_ = hit.pixelsPerCanvasPixel;
    pointerLastY_ = y;
    pointerTravel_ = 0;
    scrolling_ = false;
    if (!hit.onUi) joystick_.press(eng::Vec2(x, y));
}

void DesktopApp::pointerMove(std::int64_t id, float x, float y) {
    if (!pointer_ || *pointer_ != id) return;
    if (!pointerOnUi_) {
        joystick_.drag(eng::Vec2(x, y));
        return;
    }
    // Null when the press was not on a list, or when the list has gone since.
    eng::UIScroll* scroll = pressedScroll_.get();
    if (!scroll) return;
    // A finger never lands still: a few points of travel are still a tap on a row's button.
    constexpr float kDragPoints = 8;
    const float dy = pointerLastY_ - y;  // up the screen moves the list up
    pointerLastY_ = y;
    // Travel adds up in both directions, so 4 points up and 4 down also reach the threshold of 8.
    // Moves from 300 to 295 to 290 give 5, still a tap, then 10, which scrolls by the last 5
    // points.
    pointerTravel_ += std::abs(dy);
    if (!scrolling_ && pointerTravel_ < kDragPoints) return;
    if (!scrolling_) {
        scrolling_ = true;
        // Forgetting the button keeps the release at the end of a scroll from counting as a click.
        pressedButton_.reset();
    }
    int dw = 0, dh = 0;
    ctx_->drawableSize(dw, dh);
    // Points become drawable pixels and then canvas pixels: 10 points at 2 pixels per point, on a
    // canvas drawn at 1.6 pixels per canvas pixel, scroll by 10 × 2 / 1.6 = 12.5.
    UiPainter::scrollBy(*scroll, dy * pixelsPerPoint() / scrollPixelsPerCanvasPixel_,
                        eng::Vec2(static_cast<float>(dw), static_cast<float>(dh)));
}

// Works at the remembered mouse position, with no press needed. Two notches away from the player
// give -2 × 105 = -210 canvas pixels.
void DesktopApp::wheel(float notches) {
    constexpr float kCanvasPixelsPerNotch = 105;  // half a row of the rewards window's lists
    const UiHit hit = pickAt(mouse_.x, mouse_.y);
    if (!hit.scroll) return;
    int dw = 0, dh = 0;
    ctx_->drawableSize(dw, dh);
    // The wheel turned away from the player shows what lies higher up the list.
    UiPainter::scrollBy(*hit.scroll, -notches * kCanvasPixelsPerNotch,
                        eng::Vec2(static_cast<float>(dw), static_cast<float>(dh)));
}

// Ends the gesture only for the pointer that began it. A click is queued rather than run here, so
// the button's action happens in inputPhase() and not in the middle of event polling.
void DesktopApp::pointerUp(std::int64_t id, float x, float y) {
    if (!pointer_ || *pointer_ != id) return;
    pointer_.reset();
    if (!pointerOnUi_) {
        joystick_.release();
        return;
    }
    // A click is a press and a release on the same button.
    if (eng::UIButton* b = pressedButton_.get())
        if (pickAt(x, y).button == b) clickQueued_ = b;
    pressedButton_.reset();
    pressedScroll_.reset();
    pointerOnUi_ = false;
}

void DesktopApp::toBackground() {
    // Keys and pointers are forgotten even when the engine is already in the background, because
    // their releases may never reach a window without focus and steering would stay stuck.
    joystick_.reset();
    pointer_.reset();
    pressedButton_.reset();
    pressedScroll_.reset();
    pointerOnUi_ = false;
    // Returning before windowSentBackground_ is set leaves a pause made by someone else in force
    // when the window comes back.
    if (engine_.inBackground()) return;
    engine_.input().release();
    engine_.goToBackground();
    windowSentBackground_ = true;
}

void DesktopApp::fromBackground() {
    // Only undo what the window did: a timeline `pause` waits for its own `resume`.
    if (!windowSentBackground_) return;
    windowSentBackground_ = false;
    engine_.comeBack();
}

void DesktopApp::tellCamerasTheScreenShape() {
    int w = 0, h = 0;
    ctx_->drawableSize(w, h);
    // A minimised window can have no size; the cameras then keep their last shape, and the
    // division below never meets a zero height.
    if (w <= 0 || h <= 0) return;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    // Inactive ones too: a camera switched on during the frame starts with the right shape.
    for (eng::Camera* c : engine_.world().findObjectsOfType<eng::Camera>(true)) c->aspect = aspect;
}

void DesktopApp::inputPhase() {
    if (options_.inputPhase) options_.inputPhase(runClock_);
    // The player's own hand goes last, so it wins over a bot that steers at the same time.
    joystick_.apply(engine_.input(), renderer_->camera().forward, renderer_->camera().up);
    // The Ref gives null if the button was destroyed after the release. The reset below makes one
    // click fire once.
    if (eng::UIButton* b = clickQueued_.get()) b->click();
    clickQueued_.reset();
}

// ---- loop -------------------------------------------------------------------------------------

bool DesktopApp::ended() const {
    // step() asks this before the events, after them and after the frame, so a quit takes effect
    // at the next of these points.
    if (quit_ || engine_.quitRequested() || engine_.quitting()) return true;
    if (engine_.scenes().failed()) return true;
    // The margin absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, which must still
    // end a run of 1 second.
    if (options_.seconds && runClock_ + 1e-9 >= *options_.seconds) return true;
    // Zero or less means no limit. Steps spent in the background draw nothing and do not count.
    if (options_.maxFrames > 0 && stats_.frames() >= options_.maxFrames) return true;
    return false;
}

// Paints from back to front: the world, the canvases, the joystick, then a playing advertisement
// over them all. It does not swap or advance the game, so capture() can use it too.
void DesktopApp::drawFrame(RenderStats& stats) {
    int w = 0, h = 0;
    ctx_->drawableSize(w, h);
    renderer_->drawWorld(engine_.world(), engine_.time().time, w, h, stats);
    ui_->begin(w, h);
    ui_->paintCanvases(engine_.world(), pressedButton_.get());
    ui_->paintJoystick(joystick_, pixelsPerPoint());
    const eng::PublishingServices& ads = engine_.services();
    if (!ads.showing().empty()) ui_->paintAdvertisement(ads.showing(), ads.countdown());
    ui_->end(stats);
}

// Returns false once the run is over, and the caller then goes on to finish().
bool DesktopApp::step() {
    if (finished_ || ended()) return false;
    const std::uint64_t start = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    // Asked again because one of the events may have been a quit.
    if (ended()) return false;

    double dt = options_.fixedFrameSeconds;
    // Without a fixed time the frame takes the measured one. The first frame, or a counter that
    // did not advance, uses 1/60 s; a stall of 2.5 s is cut to 0.1 s.
    if (dt <= 0) {
        dt = static_cast<double>(start - lastCounter_) / freq;
        if (stats_.frames() == 0 || dt <= 0) dt = 1.0 / 60.0;
        dt = std::min(dt, kMaxFrameSeconds);
    }
    // Updated ahead of the background branch, so the first frame after coming back does not
    // include the time spent away.
    lastCounter_ = start;

    if (engine_.inBackground()) {
        // No frames in the background; the device clock and the run clock go on.
        engine_.clock().advance(dt);
        runClock_ += dt;
        if (options_.betweenFrames) options_.betweenFrames(runClock_);
        // About 60 rounds a second are enough to notice the window coming back, without keeping a
        // processor core busy.
        if (options_.fixedFrameSeconds <= 0 && options_.paceFrames) SDL_Delay(16);
        return !ended();
    }

    tellCamerasTheScreenShape();
    engine_.runFrame(static_cast<float>(dt));
    runClock_ += dt;
    // A broken scene is not drawn; finish() reports its error.
    if (engine_.scenes().failed()) return false;

    RenderStats frame;
    drawFrame(frame);
    // Measured before the swap, so waiting for vsync does not count as work.
    const double work = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq * 1000.0;
    stats_.add(frame, work);
    ctx_->swap();
    if (options_.betweenFrames) options_.betweenFrames(runClock_);

    if (options_.fixedFrameSeconds <= 0 && options_.paceFrames) {
        // Without vsync (offscreen, some drivers) hold the frame rate the game asks for, 60 by default.
        const int fps = engine_.time().targetFrameRate > 0 ? engine_.time().targetFrameRate : 60;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
        const double left = 1.0 / fps - spent;
        // At 60 frames a second with 5 ms spent, 11.67 ms are left and the cast makes that 11.
        // Rests of 2 ms or less are not slept, since a delay can last longer than asked and miss
        // the frame.
        if (left > 0.002) SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }
    return !ended();
}

int DesktopApp::run() {
    while (step()) {
    }
    return finish();
}

// Draws the present state again without running a frame and reads it back before any swap. The
// scratch statistics keep this extra drawing out of the run's figures.
Image DesktopApp::capture() {
    int w = 0, h = 0;
    ctx_->drawableSize(w, h);
    RenderStats scratch;
    drawFrame(scratch);
    return Screenshot::capture(ctx_->gl(), w, h);
}

int DesktopApp::finish() {
    // A second call returns the same status without saving, printing or quitting again; step()
    // refuses to run from here on.
    if (finished_) return status_;
    finished_ = true;
    if (engine_.scenes().failed()) {
        std::fprintf(stderr, "floatpark: %s\n", engine_.scenes().lastError().c_str());
        status_ = 1;
    }
    // The picture is taken before the engine quits, while the world is still there to draw. A
    // failed write sets the status to 1 but does not stop the rest of the ending.
    if (!options_.screenshotPath.empty() && ctx_) {
        std::string error;
        if (!Screenshot::writePng(options_.screenshotPath, capture(), &error)) {
            std::fprintf(stderr, "floatpark: %s\n", error.c_str());
            status_ = 1;
        }
    }
    if (options_.stats) {
        std::printf("%s\n", stats_.line().c_str());
        std::fflush(stdout);
    }
    // Cleared before quitting, so the engine cannot call back into a finished run.
    engine_.onInput = nullptr;
    engine_.input().release();
    // A run that ends quits as the application does (the save is written), unless its content broke.
    if (!engine_.scenes().failed()) engine_.quit();
    return status_;
}

}  // namespace desk
