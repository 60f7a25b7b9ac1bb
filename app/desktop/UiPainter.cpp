/*
 * Turns the scene's UI canvases, the on-screen joystick and a test advertisement into textured
 * quads in one batch, and finds which UI element lies under a pointer. A frame runs begin(), then
 * the paint calls in back-to-front order, then end(), which uploads the atlas and draws the batch.
 * Painting may add glyphs and sprites to the atlas, so the upload has to wait until then. Picking
 * walks the same tree in the opposite order, so the element drawn last is found first. Screen
 * coordinates inside have y pointing up.
 */
#include "app/desktop/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/matrix_transform.hpp>

#include "app/desktop/FloatingJoystick.h"
#include "app/desktop/SpriteBook.h"
#include "app/desktop/TextCache.h"
#include "app/desktop/TextureAtlas.h"
#include "engine/Canvas.h"
#include "engine/Object.h"
#include "engine/UIButton.h"
#include "engine/UIImage.h"
#include "engine/UIPanel.h"
#include "engine/UIRect.h"
#include "engine/UIScroll.h"
#include "engine/UISlider.h"
#include "engine/UIText.h"
#include "engine/World.h"

namespace desk {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

namespace {

constexpr float kDisabledTint = 0.55f;  // brightness of a button that is not interactable
constexpr float kPressedTint = 0.8f;    // brightness of a button held down

Color tinted(Color c, float t) { return Color{c.r * t, c.g * t, c.b * t, c.a}; }

// Marks where a canvas's walk must stop: a nested canvas is handled as a layer of its own. This
// holds for a disabled one too, so its elements are neither drawn nor picked.
bool hasOtherCanvas(const eng::Object& o, const eng::Canvas& current) {
    const eng::Canvas* c = o.get<eng::Canvas>();
    return c && c != &current;
}

void collectCanvases(const eng::Object& o, std::vector<const eng::Canvas*>& out) {
    if (!o.activeInHierarchy()) return;
    if (const eng::Canvas* c = o.get<eng::Canvas>(); c && c->enabled()) out.push_back(c);
    // Descends even below a disabled canvas, so an enabled canvas nested in it still counts.
    for (const eng::Object* ch : o.children()) collectCanvases(*ch, out);
}

ClipRect intersect(const ClipRect& a, const ClipRect& b) {
    // A negative width means no clipping, so the other rectangle wins unchanged.
    if (a.w < 0) return b;
    if (b.w < 0) return a;
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Clamping at 0 keeps disjoint rectangles an empty clip; a negative width would read as no
    // clip at all. {0,0,100,100} with {80,50,60,60} gives {80,50,20,50}.
    return ClipRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Clockwise from the top: the point on the edge of the 0..1 square at fraction t of a turn.
Vec2 pieEdge(float t) {
    const float a = 1.5707963f - t * 6.2831853f;
    Vec2 d(std::cos(a), std::sin(a));
    // Dividing by the larger component pushes the circle point out to the square's edge: t 0 gives
    // (0.5, 1), t 0.125 the corner (1, 1), t 0.25 (1, 0.5).
    d /= std::max(std::abs(d.x), std::abs(d.y));
    return Vec2(0.5f) + 0.5f * d;
}

}  // namespace

UiPainter::UiPainter(const GlContext& ctx, TextureAtlas& atlas, TextCache& text, SpriteBook& sprites)
    : ctx_(&ctx), atlas_(&atlas), text_(&text), sprites_(&sprites) {}

bool UiPainter::init(std::string* error) {
    layers_.reserve(16);
    return batch_.init(*ctx_, error);
}

void UiPainter::begin(int width, int height) {
    width_ = width;
    height_ = height;
    batch_.begin();
}

// Uses the scale_ of the canvas being painted, so it is meaningful only once paintCanvases() has
// set that.
Vec3 UiPainter::toScreen(const eng::UIFrame& f, Vec2 local) const {
    const Vec2 c = f.toCanvasPoint(local) * scale_;
    return Vec3(c.x, c.y, 0);
}

void UiPainter::rect(const eng::UIFrame& f, Vec2 from, Vec2 to, const AtlasRect& r, Vec2 uvFrom, Vec2 uvTo,
                     const Color& c) {
    if (c.a <= 0 || to.x <= from.x || to.y <= from.y) return;
    const Vec3 p[4] = {toScreen(f, from), toScreen(f, {to.x, from.y}), toScreen(f, to), toScreen(f, {from.x, to.y})};
    // Picture coordinates are 0..1 with y up; the atlas keeps its top row at v0.
    auto uv = [&](Vec2 t) { return Vec2(r.u0 + (r.u1 - r.u0) * t.x, r.v1 + (r.v0 - r.v1) * t.y); };
    const Vec2 uvs[4] = {uv(uvFrom), uv({uvTo.x, uvFrom.y}), uv(uvTo), uv({uvFrom.x, uvTo.y})};
    batch_.quad(p, uvs, c);
}

void UiPainter::image(const eng::UIFrame& f, const AtlasRect& r, const Color& c, int fillMethod, float fill,
                      bool keepAspect) {
    Vec2 from(0), size = f.size;
    if (keepAspect) {
        // Sprites are square pictures: the largest centred square.
        const float side = std::min(size.x, size.y);
        // A 200 × 80 frame gives a side of 80 starting at (60, 0).
        from = 0.5f * (size - Vec2(side));
        size = Vec2(side);
    }
    fill = std::clamp(fill, 0.f, 1.f);
    switch (static_cast<eng::FillMethod>(fillMethod)) {
        // The quad and its picture coordinates are cut by the same fraction, so the picture is
        // cropped, not squeezed: fill 0.25 on a 200-wide frame draws the left 50 pixels with the
        // left quarter of the sprite.
        case eng::FillMethod::Horizontal: rect(f, from, from + size * Vec2(fill, 1), r, {0, 0}, {fill, 1}, c); return;
        case eng::FillMethod::Vertical: rect(f, from, from + size * Vec2(1, fill), r, {0, 0}, {1, fill}, c); return;
        case eng::FillMethod::Radial: {
            // Triangles bypass rect(), so its test for nothing to draw is repeated here.
            if (fill <= 0 || c.a <= 0) return;
            auto uv = [&](Vec2 t) { return Vec2(r.u0 + (r.u1 - r.u0) * t.x, r.v1 + (r.v0 - r.v1) * t.y); };
            // Each slice spans at most 1/48 of a turn: a half fill takes 24 triangles. At full
            // fill the square's corners, at odd eighths of a turn, land exactly on steps 6, 18, 30
            // and 42.
            const int steps = std::max(1, static_cast<int>(std::ceil(fill * 48)));
            const Vec3 centre = toScreen(f, from + size * 0.5f);
            for (int i = 0; i < steps; ++i) {
                const Vec2 e0 = pieEdge(fill * static_cast<float>(i) / static_cast<float>(steps));
                const Vec2 e1 = pieEdge(fill * static_cast<float>(i + 1) / static_cast<float>(steps));
                batch_.triangle(centre, toScreen(f, from + size * e0), toScreen(f, from + size * e1), uv(Vec2(0.5f)),
                                uv(e0), uv(e1), c);
            }
            return;
        }
        case eng::FillMethod::None: break;
    }
    rect(f, from, from + size, r, {0, 0}, {1, 1}, c);
}

void UiPainter::text(const eng::UIFrame& f, const std::string& s, float size, const Color& c, int alignment) {
    if (s.empty() || size <= 0 || c.a <= 0) return;
    TextBox box;
    box.face = FontFace::Bold;
    box.size = size;
    box.width = f.size.x;
    box.height = f.size.y;
    // Alignment counts row by row from the top left: 0 is top left, 4 the centre, and 5 gives
    // alignX 1 and alignY 0, the middle of the right side.
    const int a = std::clamp(alignment, 0, 8);
    box.alignX = a % 3 - 1;
    box.alignY = a / 3 - 1;
    text_->layout(s, box, [&](const PlacedGlyph& g) {
        // layout() measures y downwards from the box top while frames have y up, hence h - y. The
        // lower corners take v1 because the atlas stores its top row at v0.
        const float h = f.size.y;
        const Vec3 p[4] = {toScreen(f, {g.x0, h - g.y1}), toScreen(f, {g.x1, h - g.y1}), toScreen(f, {g.x1, h - g.y0}),
                           toScreen(f, {g.x0, h - g.y0})};
        const Vec2 uv[4] = {{g.rect->u0, g.rect->v1}, {g.rect->u1, g.rect->v1}, {g.rect->u1, g.rect->v0},
                            {g.rect->u0, g.rect->v0}};
        batch_.quad(p, uv, c);
    });
}

// Paints a node and then its children, so children cover their parent and later siblings cover
// earlier ones. Tint and clip are passed by value: a change reaches the whole subtree but not the
// siblings.
void UiPainter::paintNode(const eng::Object& o, const eng::Canvas& canvas, float tint, const eng::UIButton* pressed,
                          const ClipRect& clip) {
    if (!o.activeInHierarchy() || hasOtherCanvas(o, canvas)) return;
    const eng::UIFrame f = eng::UIRect::frameOf(o, canvasSize_);
    if (const auto* b = o.get<eng::UIButton>(); b && b->isActiveAndEnabled()) {
        // Factors multiply down the tree, so a button's label and icon darken with it; a pressed
        // button inside a disabled one ends at 0.55 × 0.8 = 0.44.
        if (!b->interactable) tint *= kDisabledTint;
        else if (b == pressed) tint *= kPressedTint;
    }
    // Set again at each node, because the subtree painted before may have left a narrower clip in
    // the batch.
    batch_.setClip(clip);
    // A scroll view narrows only this copy, so its own background is still drawn under the clip it
    // was given.
    ClipRect childClip = clip;
    for (const auto& comp : o.components()) {
        const eng::Component* c = comp.get();
        if (!c->enabled()) continue;
        if (auto* panel = dynamic_cast<const eng::UIPanel*>(c)) {
            rect(f, {0, 0}, f.size, atlas_->white(), {0.5f, 0.5f}, {0.5f, 0.5f}, tinted(panel->color, tint));
        } else if (auto* img = dynamic_cast<const eng::UIImage*>(c)) {
            // Without a sprite the image is a solid fill, and preserveAspect is then ignored so
            // that it covers the whole frame.
            const AtlasRect& r = img->sprite.empty() ? atlas_->white() : sprites_->sprite(img->sprite);
            image(f, r, tinted(img->color, tint), static_cast<int>(img->fillMethod), img->fillAmount,
                  img->preserveAspect && !img->sprite.empty());
        } else if (auto* slider = dynamic_cast<const eng::UISlider*>(c)) {
            const AtlasRect& w = atlas_->white();
            rect(f, {0, 0}, f.size, w, {0.5f, 0.5f}, {0.5f, 0.5f}, tinted(slider->backgroundColor, tint));
            const float t = std::clamp(slider->normalizedValue(), 0.f, 1.f);
            // Drawn after the background and over it, growing from the left edge.
            rect(f, {0, 0}, {f.size.x * t, f.size.y}, w, {0.5f, 0.5f}, {0.5f, 0.5f}, tinted(slider->fillColor, tint));
        } else if (auto* txt = dynamic_cast<const eng::UIText*>(c)) {
            text(f, txt->text, txt->fontSize, tinted(txt->color, tint), static_cast<int>(txt->alignment));
        } else if (auto* scroll = dynamic_cast<const eng::UIScroll*>(c)) {
            if (scroll->clip) {
                // The clip is an upright rectangle in screen pixels, so it takes the bounding box
                // of the four transformed corners.
                Vec2 lo(1e9f), hi(-1e9f);
                const Vec2 corners[4] = {{0, 0}, {f.size.x, 0}, f.size, {0, f.size.y}};
                for (Vec2 k : corners) {
                    const Vec3 s = toScreen(f, k);
                    lo = glm::min(lo, Vec2(s));
                    hi = glm::max(hi, Vec2(s));
                }
                // Rounded outwards so that partly covered pixels stay visible: 10.4 to 50.2
                // becomes x 10 and width 41.
                const ClipRect own{static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
                                   static_cast<int>(std::ceil(hi.x - std::floor(lo.x))),
                                   static_cast<int>(std::ceil(hi.y - std::floor(lo.y)))};
                // Intersecting keeps a scroll view nested in another from showing anything outside
                // the outer one.
                childClip = intersect(childClip, own);
            }
        }
    }
    for (const eng::Object* ch : o.children()) paintNode(*ch, canvas, tint, pressed, childClip);
}

// Gathers the enabled canvases as layers and paints them from the lowest sortOrder to the highest.
// A nested canvas starts afresh with full tint and no clip, so an outer button or scroll view does
// not affect it.
void UiPainter::paintCanvases(const eng::World& world, const eng::UIButton* pressed) {
    layers_.clear();
    std::uint32_t order = 0;
    // Scene order first, then a sort that keeps it among equal sortOrders.
    struct Walk {
        static void run(const eng::Object& o, std::vector<Layer>& out, std::uint32_t& order) {
            if (!o.activeInHierarchy()) return;
            if (const eng::Canvas* c = o.get<eng::Canvas>(); c && c->enabled()) out.push_back({c->sortOrder, order++, c});
            for (const eng::Object* ch : o.children()) run(*ch, out, order);
        }
    };
    for (const eng::Object* r : world.roots()) Walk::run(*r, layers_, order);
    std::sort(layers_.begin(), layers_.end(), [](const Layer& a, const Layer& b) {
        // std::sort is not stable, so the visiting order breaks ties explicitly.
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.order < b.order;
    });
    const Vec2 screen(static_cast<float>(width_), static_cast<float>(height_));
    for (const Layer& l : layers_) {
        // Both values have to be set before paintNode(): toScreen() reads the scale, and frames
        // are computed from the canvas size.
        scale_ = l.canvas->scaleFactor(screen);
        canvasSize_ = l.canvas->canvasSize(screen);
        paintNode(l.canvas->object(), *l.canvas, 1.0f, pressed, ClipRect{});
    }
    batch_.setClip(ClipRect{});
}

void UiPainter::paintJoystick(const FloatingJoystick& stick, float pixelsPerPoint) {
    if (!stick.pressed()) return;
    batch_.setClip(ClipRect{});
    const float h = static_cast<float>(height_);
    auto disc = [&](Vec2 centrePoints, float radiusPoints, const char* sprite, Color c) {
        // The stick reports points with y down. At 2 pixels per point in a window 1200 high, (100,
        // 500) becomes (200, 200).
        const Vec2 centre(centrePoints.x * pixelsPerPoint, h - centrePoints.y * pixelsPerPoint);
        const float r = radiusPoints * pixelsPerPoint;
        const AtlasRect& a = sprites_->sprite(sprite);
        batch_.quad(Vec3(centre.x - r, centre.y - r, 0), Vec3(centre.x + r, centre.y - r, 0),
                    Vec3(centre.x + r, centre.y + r, 0), Vec3(centre.x - r, centre.y + r, 0), a.u0, a.v1, a.u1, a.v0, c);
    };
    // Drawn from the bottom up: a faint base, its outline at the same size, then the knob. For a
    // radius of 60 points the base reaches 69 and the knob 30.
    disc(stick.origin(), stick.radius() * 1.15f, "disc", Color{0.1f, 0.15f, 0.3f, 0.22f});
    disc(stick.origin(), stick.radius() * 1.15f, "outline", Color{1, 1, 1, 0.75f});
    disc(stick.knob(), stick.radius() * 0.5f, "disc", Color{1, 1, 1, 0.9f});
}

void UiPainter::paintAdvertisement(const std::string& label, float secondsLeft) {
    batch_.setClip(ClipRect{});
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const AtlasRect& white = atlas_->white();
    auto fill = [&](float x0, float y0, float x1, float y1, Color c) {
        batch_.quad(Vec3(x0, y0, 0), Vec3(x1, y0, 0), Vec3(x1, y1, 0), Vec3(x0, y1, 0), white.u0, white.v0, white.u1,
                    white.v1, c);
    };
    fill(0, 0, w, h, Color{0.05f, 0.05f, 0.12f, 0.78f});
    // The panel is limited by both window sides: at 1000 × 800 it is min(800, 480) = 480 wide and
    // 264 high.
    const float pw = std::min(w * 0.8f, h * 0.6f), ph = pw * 0.55f;
    const float x0 = (w - pw) / 2, y0 = (h - ph) / 2;
    fill(x0, y0, x0 + pw, y0 + ph, Color{1, 1, 1, 0.96f});
    // The strip covers the top 22% of the panel; its middle, 0.89, is where the heading is centred
    // below.
    fill(x0, y0 + ph * 0.78f, x0 + pw, y0 + ph, Color{0.98f, 0.55f, 0.2f, 1});
    // The sign's three lines in a canvas whose pixels are the screen's.
    char seconds[32];
    // Clamped so that a countdown that has run past its end shows 0.0 s.
    std::snprintf(seconds, sizeof seconds, "%.1f s", static_cast<double>(std::max(0.f, secondsLeft)));
    auto line = [&](const char* s, float centreY, float size, Color c) {
        // The default box centres the text both ways without wrapping, so a line stays centred on
        // the panel whatever its length.
        TextBox box;
        box.size = size;
        box.width = pw;
        box.height = size;
        text_->layout(s, box, [&](const PlacedGlyph& g) {
            // Glyph y runs down from the box top, so it is subtracted from the box's upper edge on
            // screen.
            const float top = centreY + size / 2;
            batch_.quad(Vec3(x0 + g.x0, top - g.y1, 0), Vec3(x0 + g.x1, top - g.y1, 0), Vec3(x0 + g.x1, top - g.y0, 0),
                        Vec3(x0 + g.x0, top - g.y0, 0), g.rect->u0, g.rect->v1, g.rect->u1, g.rect->v0, c);
        });
    };
    line("TEST ADVERTISEMENT", y0 + ph * 0.89f, ph * 0.14f, Color{1, 1, 1, 1});
    line(label.c_str(), y0 + ph * 0.52f, ph * 0.18f, Color{0.15f, 0.2f, 0.35f, 1});
    line(seconds, y0 + ph * 0.22f, ph * 0.14f, Color{0.4f, 0.45f, 0.55f, 1});
}

void UiPainter::end(RenderStats& stats) {
    const GlFunctions& gl = ctx_->gl();
    atlas_->upload(gl);
    gl.Viewport(0, 0, width_, height_);
    // With no depth test, the batch order alone decides what covers what.
    gl.Disable(GL_DEPTH_TEST);
    // rect() passes its corners counterclockwise while the pie slices in image() go clockwise, so
    // culling either side could drop one of them.
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // The source factor is GL_ONE because atlas pixels already carry their alpha multiplied in;
    // GL_SRC_ALPHA would darken glyph edges.
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    stats.uiQuads += static_cast<int>(batch_.quadCount());
    const eng::Mat4 ortho = glm::ortho(0.f, static_cast<float>(width_), 0.f, static_cast<float>(height_), -1.f, 1.f);
    batch_.draw(ortho, *atlas_, stats);
}

// ---- picking ----------------------------------------------------------------------------------

namespace {

// Searches one canvas for the topmost element that takes a press at `point`. run() mirrors the
// order of paintNode(), and self() decides for a single node and fills in the hit.
struct PickWalk {
    const eng::Canvas* canvas;
    Vec2 canvasSize;
    Vec2 point;  // canvas pixels

    // Topmost first: children in reverse order, then the node itself.
    bool run(const eng::Object& o, UiHit& hit) const {
        if (!o.activeInHierarchy() || hasOtherCanvas(o, *canvas)) return false;
        const eng::UIFrame f = eng::UIRect::frameOf(o, canvasSize);
        if (const auto* scroll = o.get<eng::UIScroll>(); scroll && scroll->enabled() && scroll->clip && !f.contains(point)) {
            // Content scrolled out of the view cannot be pressed; the view itself still can.
            return self(o, f, hit);
        }
        const auto& kids = o.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (run(**it, hit)) return true;
        return self(o, f, hit);
    }

    bool self(const eng::Object& o, const eng::UIFrame& f, UiHit& hit) const {
        if (!f.contains(point)) return false;
        bool takes = false;
        // One enabled component that takes presses is enough. Text is not among them, so a press
        // on a label falls through to whatever lies behind it. Nearly invisible panels and images,
        // alpha 0.01 or less, let it through as well.
        for (const auto& comp : o.components()) {
            const eng::Component* c = comp.get();
            if (!c->enabled()) continue;
            if (auto* b = dynamic_cast<const eng::UIButton*>(c)) takes = takes || b->isActiveAndEnabled();
            else if (auto* p = dynamic_cast<const eng::UIPanel*>(c)) takes = takes || p->color.a > 0.01f;
            else if (auto* i = dynamic_cast<const eng::UIImage*>(c)) takes = takes || i->color.a > 0.01f;
            else if (dynamic_cast<const eng::UISlider*>(c)) takes = true;
        }
        if (!takes) return false;
        // The hit is written only from here on, so a search that returns false leaves it as it was
        // for the next canvas.
        hit.onUi = true;
        // The climb to the nearest enabled scroll view is separate from the one for the button, so
        // a press on a button in a list reports both. It ends at the canvas's own object, which is
        // still examined.
        for (const eng::Object* a = &o; a; a = a->parent()) {
            if (auto* s = a->get<eng::UIScroll>(); s && s->enabled()) {
                hit.scroll = s;
                break;
            }
            if (a == &canvas->object()) break;
        }
        // The press belongs to the nearest button at or above the element.
        for (const eng::Object* a = &o; a; a = a->parent()) {
            if (auto* b = a->get<eng::UIButton>(); b && b->isActiveAndEnabled()) {
                // A button that cannot be clicked still ends the climb: the press counts as on the
                // UI but is not handed to a button further up.
                if (b->clickable()) hit.button = b;
                break;
            }
            if (a == &canvas->object()) break;
        }
        return true;
    }
};

}  // namespace

// Tries the canvases front to back and returns the first hit, or an empty one when no element
// takes the press. It reads none of the state set up by begin() or the paint calls.
UiHit UiPainter::pick(const eng::World& world, Vec2 pixel, Vec2 screenSize) {
    std::vector<const eng::Canvas*> canvases;
    for (const eng::Object* r : world.roots()) collectCanvases(*r, canvases);
    std::vector<std::pair<std::pair<int, std::size_t>, const eng::Canvas*>> order;
    for (std::size_t i = 0; i < canvases.size(); ++i) order.push_back({{canvases[i]->sortOrder, i}, canvases[i]});
    // Descending by sortOrder and then by scene position, the exact reverse of the painting order.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    UiHit hit;
    for (const auto& [key, canvas] : order) {
        const float factor = canvas->scaleFactor(screenSize);
        // The pixel has y down from the window's top. With factor 2 and a height of 1200, (300,
        // 200) becomes canvas point (150, 500).
        PickWalk walk{canvas, canvas->canvasSize(screenSize), Vec2(pixel.x, screenSize.y - pixel.y) / factor};
        if (walk.run(canvas->object(), hit)) {
            hit.pixelsPerCanvasPixel = factor;
            return hit;
        }
    }
    return hit;
}

namespace {

// The lowest bottom edge, in canvas pixels, of the active elements under `o` (its own rect too).
void lowestEdge(const eng::Object& o, Vec2 canvasSize, float& lowest) {
    if (!o.activeInHierarchy()) return;
    // An object without a UIRect adds no edge of its own, but its children are still visited.
    if (o.get<eng::UIRect>()) {
        const eng::UIFrame f = eng::UIRect::frameOf(o, canvasSize);
        // Takes the lower of the two bottom corners, since they need not be level on the canvas.
        lowest = std::min(lowest, std::min(f.toCanvasPoint(Vec2(0, 0)).y, f.toCanvasPoint(Vec2(f.size.x, 0)).y));
    }
    for (const eng::Object* c : o.children()) lowestEdge(*c, canvasSize, lowest);
}

}  // namespace

// Moves the content by a distance in canvas pixels, holding the offset between 0 and the point
// where the lowest element reaches the view's bottom edge. Nothing happens if the scroll view has
// no UIRect or canvas.
void UiPainter::scrollBy(eng::UIScroll& scroll, float canvasPixels, Vec2 screenSize) {
    const eng::UIRect* rect = scroll.object().get<eng::UIRect>();
    const eng::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    const Vec2 size = canvas->canvasSize(screenSize);
    const eng::UIFrame view = eng::UIRect::frameOf(scroll.object(), size);
    const float viewBottom = view.toCanvasPoint(Vec2(0, 0)).y;
    // Starting at the view's own bottom means content that ends above it adds no room to scroll.
    float lowest = viewBottom;
    for (const eng::Object* c : scroll.object().children()) lowestEdge(*c, size, lowest);
    // How far the content may still go up, from where it is now.
    const float limit = std::max(0.f, scroll.offset.y + (viewBottom - lowest));
    scroll.offset.y = std::clamp(scroll.offset.y + canvasPixels, 0.f, limit);
}

}  // namespace desk
