#pragma once
// UiPainter: the scene's screen canvases (panels, images with fill amounts, sliders, texts), the
// floating joystick and the test-advertisement sign, drawn over the world from the shared atlas
// in one call per clip rectangle (a scrolled view adds one).
//
// Order: canvases by sortOrder (ties in scene order), inside a canvas in scene order; a canvas
// nested in another is drawn as its own layer. A button that is not interactable greys out its
// subtree; a button held down darkens it.
//
// pick() answers what a press lands on, topmost first: a clickable button, other UI that takes
// the press (any panel, image or slider that is not fully transparent), or nothing (the press
// goes to the joystick). It also names the scrolled view the press landed in, so that a drag or a
// mouse wheel over a list scrolls it.
#include <string>
#include <vector>

#include "app/desktop/QuadBatch.h"
#include "app/desktop/RenderStats.h"
#include "engine/Math.h"

namespace eng {
class World;
class Object;
class Canvas;
class UIButton;
class UIScroll;
struct UIFrame;
}  // namespace eng

namespace desk {

class TextureAtlas;
class TextCache;
class SpriteBook;
class FloatingJoystick;

struct UiHit {
    bool onUi = false;                 // the press landed on UI (the joystick stays away)
    eng::UIButton* button = nullptr;   // the clickable button under it, if any
    eng::UIScroll* scroll = nullptr;   // the nearest scrolled view at or above it, if any
    float pixelsPerCanvasPixel = 1;    // of the canvas it landed on: turns a drag into view pixels
};

class UiPainter {
public:
    UiPainter(const GlContext& ctx, TextureAtlas& atlas, TextCache& text, SpriteBook& sprites);
    bool init(std::string* error);
    void release() { batch_.release(); }

    // Starts a frame for a framebuffer of `width` × `height` pixels.
    void begin(int width, int height);
    // Every active canvas of `world`; `pressed` is the button held down (drawn darker), or null.
    void paintCanvases(const eng::World& world, const eng::UIButton* pressed);
    // The stick at its origin and knob; `pixelsPerPoint` converts its screen points to pixels.
    void paintJoystick(const FloatingJoystick& stick, float pixelsPerPoint);
    // A dimmed screen with a sign naming the test advertisement and the seconds left.
    void paintAdvertisement(const std::string& label, float secondsLeft);
    // Draws what was painted; counts into `stats`.
    void end(RenderStats& stats);

    // What a press at `pixel` (framebuffer pixels, y down from the top) lands on.
    static UiHit pick(const eng::World& world, eng::Vec2 pixel, eng::Vec2 screenSize);
    // Moves `scroll`'s content up by `canvasPixels` (negative: down), kept between the top of the
    // list (offset 0) and the point where its lowest element's bottom edge meets the view's.
    static void scrollBy(eng::UIScroll& scroll, float canvasPixels, eng::Vec2 screenSize);

private:
    void paintNode(const eng::Object& o, const eng::Canvas& canvas, float tint, const eng::UIButton* pressed,
                   const ClipRect& clip);
    void rect(const eng::UIFrame& f, eng::Vec2 from, eng::Vec2 to, const AtlasRect& r, eng::Vec2 uvFrom,
              eng::Vec2 uvTo, const eng::Color& c);
    void image(const eng::UIFrame& f, const AtlasRect& r, const eng::Color& c, int fillMethod, float fill,
               bool keepAspect);
    void text(const eng::UIFrame& f, const std::string& s, float size, const eng::Color& c, int alignment);
    eng::Vec3 toScreen(const eng::UIFrame& f, eng::Vec2 local) const;

    const GlContext* ctx_;
    TextureAtlas* atlas_;
    TextCache* text_;
    SpriteBook* sprites_;
    QuadBatch batch_;
    int width_ = 0, height_ = 0;
    float scale_ = 1;          // screen pixels per canvas pixel of the canvas being painted
    eng::Vec2 canvasSize_{0};
    struct Layer {
        int sortOrder;
        std::uint32_t order;
        const eng::Canvas* canvas;
    };
    std::vector<Layer> layers_;
};

}  // namespace desk
