/*
 * Opens an SDL window with a working OpenGL context by trying combinations of API and
 * multisampling until one passes. Each attempt sets the attributes, creates the window and
 * context, then loads the function table; a failed attempt is torn down and its reason collected.
 * The finished object owns the window and the context, and the video subsystem too if it started
 * it.
 */
#include "app/desktop/GlContext.h"

#include <SDL.h>

#include <cstring>

namespace desk {

namespace {

bool initVideo(std::string* error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // Saved now because the offscreen attempt below can overwrite SDL's error, and the first
    // failure is the one worth reporting.
    std::string first = SDL_GetError();
    // No display: render offscreen through EGL rather than fail.
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    // A driver chosen through the environment is respected: if it fails, the call fails instead of
    // switching to offscreen.
    if (!requested || !*requested) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    }
    if (error) *error = "cannot start SDL video: " + first;
    return false;
}

void requestApi(GlApi api, int samples) {
    // Clears what an earlier attempt asked for. These attributes must be set before
    // SDL_CreateWindow, since they decide the window's pixel format.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (api == GlApi::Es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
}

}  // namespace

std::unique_ptr<GlContext> GlContext::open(const GlContextOptions& options, std::string* error) {
    const bool hadVideo = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!initVideo(error)) return nullptr;
    std::unique_ptr<GlContext> ctx(new GlContext());
    // Set before any attempt, so that the early return below also shuts down video that was
    // started here, and leaves alone video that was already running.
    ctx->ownsVideo_ = !hadVideo;

    std::string failures;
    const GlApi order[2] = {GlApi::Es30, GlApi::Desktop33};
    for (GlApi api : order) {
        if (api == GlApi::Es30 && options.forceDesktop) continue;
        // Smooth edges when the driver offers them, else plain.
        const int tries[2] = {options.samples, 0};
        // With samples 4 the order is ES with 4, ES with 0, desktop with 4, desktop with 0. With
        // samples 0 the loop starts at the second entry, so plain rendering isn't tried twice.
        for (int t = options.samples > 0 ? 0 : 1; t < 2 && !ctx->window_; ++t) {
            const int samples = tries[t];
            requestApi(api, samples);
            const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
            SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             options.width, options.height, flags);
            const char* what = api == GlApi::Es30 ? " ES 3.0" : " GL 3.3 core";
            if (!w) {
                failures += std::string(what) + " window: " + SDL_GetError() + ";";
                continue;
            }
            SDL_GLContext c = SDL_GL_CreateContext(w);
            if (!c) {
                failures += std::string(what) + ": " + SDL_GetError() + ";";
                SDL_DestroyWindow(w);
                continue;
            }
            std::string missing;
            GlFunctions table;
            // The lookup needs a current context, which SDL_GL_CreateContext has just provided.
            if (!table.load(&missing)) {
                failures += std::string(what) + ": missing " + missing + ";";
                SDL_GL_DeleteContext(c);
                SDL_DestroyWindow(w);
                continue;
            }
            // Filled in only after all three stages succeed; window_ doubles as the success flag
            // that ends both loops.
            ctx->window_ = w;
            ctx->context_ = c;
            ctx->gl_ = table;
            ctx->api_ = api;
            ctx->samples_ = samples;
        }
        if (ctx->window_) break;
    }
    if (!ctx->window_) {
        if (error) *error = "no OpenGL context:" + failures;
        return nullptr;  // the destructor quits the video subsystem we started
    }
    // Adaptive vsync first, then plain vsync; drivers without either (offscreen) just run free.
    if (options.vsync) {
        // A nonzero result means the adaptive interval was refused.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    return ctx;
}

GlContext::~GlContext() {
    // The context goes before its window, and the video subsystem last, because both depend on it.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string GlContext::shaderSource(const char* source) const {
    std::string s = source;
    // Only the version text is swapped, at its first occurrence; the rest of the source must
    // therefore compile under both GLSL versions. Source without that text passes through
    // unchanged.
    if (api_ == GlApi::Desktop33) {
        const char* es = "#version 300 es";
        std::size_t at = s.find(es);
        if (at != std::string::npos) s.replace(at, std::strlen(es), "#version 330 core");
    }
    return s;
}

void GlContext::drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

void GlContext::windowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

void GlContext::swap() { SDL_GL_SwapWindow(window_); }

std::string GlContext::description() const {
    auto str = [&](GLenum e) {
        // GetString can return null, which std::string must not be given.
        const GLubyte* s = gl_.GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " / " + str(GL_RENDERER) + " (" + SDL_GetCurrentVideoDriver() + ")";
}

}  // namespace desk
