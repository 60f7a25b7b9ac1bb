#pragma once
// GlContext: the SDL window and its OpenGL context.
//
// It asks for OpenGL ES 3.0 first and falls back to a desktop 3.3 core profile; shaders are
// written once as `#version 300 es` and shaderSource() swaps the version line for the desktop
// profile. Without a display (no X server, SDL_VIDEODRIVER unset) it falls back to SDL's
// offscreen driver, which renders through Mesa's EGL without a window on screen.
#include <memory>
#include <string>

#include "app/desktop/GlFunctions.h"

struct SDL_Window;

namespace desk {

enum class GlApi { Es30, Desktop33 };

struct GlContextOptions {
    std::string title = "Float Park";
    int width = 720;        // window size in screen points
    int height = 1280;
    bool vsync = true;      // swap on the display's refresh (60 Hz target)
    bool forceDesktop = false;  // skip the ES attempt (tests of the fallback path)
    int samples = 4;            // multisampling asked for first; 0 for none
};

class GlContext {
public:
    // Opens the window and a current context; nullptr with `error` set when neither API is
    // available. Initialises SDL's video subsystem if needed (and quits it on destruction).
    static std::unique_ptr<GlContext> open(const GlContextOptions& options, std::string* error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* window() const { return window_; }
    const GlFunctions& gl() const { return gl_; }
    GlApi api() const { return api_; }
    // Samples per pixel obtained (0: no multisampling).
    int samples() const { return samples_; }
    // `source` written for `#version 300 es`, rewritten for the context's API.
    std::string shaderSource(const char* source) const;
    // Size of the framebuffer in pixels (larger than the window on high-DPI screens).
    void drawableSize(int& w, int& h) const;
    // Size of the window in screen points (mouse and touch coordinates).
    void windowSize(int& w, int& h) const;
    void swap();
    // "OpenGL ES 3.2 Mesa … / llvmpipe", for the log.
    std::string description() const;

private:
    GlContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlFunctions gl_;
    GlApi api_ = GlApi::Es30;
    int samples_ = 0;
    bool ownsVideo_ = false;
};

}  // namespace desk
