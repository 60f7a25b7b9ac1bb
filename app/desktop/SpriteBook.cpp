/*
 * Draws the icon set in code and hands out atlas rectangles for free-form sprite names. sprite()
 * reduces a name to one of a fixed set of pictures through pictureFor(), and paints that picture
 * only the first time it is needed. Painting layers signed-distance shapes and font glyphs, back
 * to front, on a float canvas that is copied into the atlas at the end. Two caches, by name and by
 * picture, let many names share one rectangle.
 */
#include "app/desktop/SpriteBook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/Math.h"

namespace desk {

namespace {

using eng::Vec2;

constexpr float kPi = 3.14159265f;

struct Rgba {
    float r, g, b, a = 1;
};

// Signed distances in picture units: the picture spans −1..1 on both axes, y up.
float circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
// Distance to the centre line less half the thickness: r = 0.6 with thickness 0.42 covers radii
// 0.39 to 0.81.
float ring(Vec2 p, Vec2 c, float r, float thickness) { return std::abs(glm::length(p - c) - r) - thickness / 2; }
// `half` includes the rounded corners, so `radius` must not exceed its smaller side.
float roundRect(Vec2 p, Vec2 c, Vec2 half, float radius) {
    // Measured from the corner of an inner box shrunk by `radius`; adding the radius back
    // afterwards rounds the corners without changing the outer size.
    Vec2 q = glm::abs(p - c) - half + Vec2(radius);
    // The first term is the distance outside the inner box, the second the negative depth inside
    // it; at most one of them is non-zero.
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}
float segment(Vec2 p, Vec2 a, Vec2 b, float width) {
    Vec2 pa = p - a, ba = b - a;
    // Clamping the projection to the two ends gives round caps. The ends must differ, or this
    // divides by zero.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - width / 2;
}
// Arc of radius r about c from angle a0 to a1 (radians, counter-clockwise, a0 < a1).
float arc(Vec2 p, Vec2 c, float r, float a0, float a1, float width) {
    Vec2 d = p - c;
    // atan2 gives −π..π, so the angle is raised by whole turns until it reaches a0. For the smile,
    // 1.15π to 1.85π, a point straight below the centre goes from −0.5π to 1.5π and counts as
    // inside.
    float a = std::atan2(d.y, d.x);
    while (a < a0) a += 2 * kPi;
    if (a <= a1) return std::abs(glm::length(d) - r) - width / 2;
    // Beyond the sweep the nearer end point decides, which gives the stroke round ends.
    Vec2 e0 = c + r * Vec2(std::cos(a0), std::sin(a0)), e1 = c + r * Vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - width / 2;
}
// Signed distance to a closed outline of n points, concave ones included, in either winding
// direction. Neighbouring points must differ, because each edge is divided by its squared length.
float polygon(Vec2 p, const Vec2* v, int n) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        // Squared distances are compared, so one square root at the end is enough.
        d = std::min(d, glm::dot(b, b));
        // Tests whether this edge crosses the horizontal line through p on one particular side.
        // Each crossing flips the sign, so an odd number means inside. Pairing >= with < makes a
        // vertex lying exactly on that line count once, not twice.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
float heart(Vec2 p) {
    // A heart of about 0.8 half-width centred near the origin.
    p = p / 0.9f + Vec2(0, 0.55f);
    // Folds the left half onto the right, so only one lobe has to be measured.
    p.x = std::abs(p.x);
    float d;
    if (p.y + p.x > 1.0f) {
        // Upper part: distance to a lobe of radius √2/4, about 0.354, centred at (0.25, 0.75) in
        // heart space.
        d = std::sqrt(glm::dot(p - Vec2(0.25f, 0.75f), p - Vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    } else {
        // Lower part: the nearer of the notch at (0, 1) and the diagonal side x = y, negative on
        // the side where x <= y. In picture units the notch sits at y = 0.405 and the tip at
        // −0.495.
        Vec2 a = p - Vec2(0, 1), b = p - 0.5f * Vec2(std::max(p.x + p.y, 0.f));
        d = std::sqrt(std::min(glm::dot(a, a), glm::dot(b, b))) * (p.x - p.y > 0 ? 1.f : -1.f);
    }
    // Undoes the division by 0.9 above, so that outline widths and edge smoothing still work in
    // picture units.
    return d * 0.9f;
}

// A square canvas of n by n float RGBA pixels, transparent at first and with colour premultiplied
// by alpha. Each drawing call blends over what is already there, so callers draw back to front and
// finish with store(). It keeps references to the text cache and the atlas, which must outlive it.
class Painter {
public:
    Painter(int n, TextCache& text, const TextureAtlas& atlas) : n_(n), px_(static_cast<std::size_t>(n) * n * 4, 0), text_(text), atlas_(atlas) {}

    template <class Sdf>
    void fill(Sdf&& sdf, Rgba c) {
        paint(std::forward<Sdf>(sdf), [&](Vec2) { return c; });
    }
    // Fills with a colour that depends on the point (stripes on a ring).
    template <class Sdf, class Col>
    void paint(Sdf&& sdf, Col&& colour) {
        // The picture is 2 units wide, so this is the size of one pixel; on a 100-pixel canvas it
        // is 0.02.
        const float pixel = 2.f / static_cast<float>(n_);
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                Vec2 p = point(x, y);
                // Turns distance into edge coverage: half on the outline, full half a pixel
                // inside, none half a pixel outside. With a pixel of 0.02, a distance of 0.005
                // gives 0.25. This needs the shape functions to return real distances near the
                // edge, not just a sign.
                float cover = std::clamp(0.5f - sdf(p) / pixel, 0.f, 1.f);
                if (cover > 0) over(x, y, colour(p), cover);
            }
    }
    // Fills an outline of `width` around the shape, then the shape.
    template <class Sdf>
    void outlined(Sdf&& sdf, Rgba c, Rgba line, float width) {
        // Subtracting `width` grows the shape by that much on each side. The line colour fills the
        // interior too, so a translucent `c` would let it show through.
        fill([&](Vec2 p) { return sdf(p) - width; }, line);
        fill(sdf, c);
    }
    // A glyph of the bold face, its inked box centred at `c` and `height` tall (picture units).
    void glyph(char32_t ch, Vec2 c, float height, Rgba col) {
        const GlyphInfo& g = text_.glyph(FontFace::Bold, ch);
        // A glyph without ink, such as a space, draws nothing.
        if (g.rect.w <= 0) return;
        // One scale serves both axes, so the glyph keeps its proportions: a 40-pixel-high box
        // drawn 0.5 tall gives 0.0125 units per pixel.
        const float scale = height / static_cast<float>(g.rect.h);  // picture units per glyph pixel
        const float w = static_cast<float>(g.rect.w) * scale;
        const Vec2 origin = c + Vec2(-w / 2, height / 2);  // top-left
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                Vec2 p = point(x, y);
                // Maps the canvas point back to glyph pixels, with y flipped because glyph rows
                // run downwards. The half-pixel shift makes whole numbers fall on pixel centres,
                // as sampleAlpha() expects.
                float gx = (p.x - origin.x) / scale - 0.5f, gy = (origin.y - p.y) / scale - 0.5f;
                // Points up to one glyph pixel outside the box are kept, so the border can fade
                // out.
                if (gx < -1 || gy < -1 || gx > static_cast<float>(g.rect.w) || gy > static_cast<float>(g.rect.h)) continue;
                float a = sampleAlpha(g.rect, gx, gy);
                if (a > 0) over(x, y, col, a);
            }
    }
    void glyphOutlined(char32_t ch, Vec2 c, float height, Rgba col, Rgba line, float width) {
        // Glyphs have no distance function here, so the outline is built from eight copies moved
        // by `width` in 45° steps, with the real glyph on top. A width large against the strokes
        // would show the separate copies.
        for (int i = 0; i < 8; ++i) {
            float a = static_cast<float>(i) * kPi / 4;
            glyph(ch, c + width * Vec2(std::cos(a), std::sin(a)), height, line);
        }
        glyph(ch, c, height, col);
    }

    // `r` must be at least n_ pixels on each side, since nothing here checks it; paint() uses
    // kIconSize for both. The bytes written remain premultiplied.
    void store(TextureAtlas& atlas, const AtlasRect& r) const {
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                const float* s = &px_[(static_cast<std::size_t>(y) * n_ + x) * 4];
                auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
                atlas.setPixel(r.x + x, r.y + y, b(s[0]), b(s[1]), b(s[2]), b(s[3]));
            }
    }

private:
    Vec2 point(int x, int y) const {
        const float n = static_cast<float>(n_);
        // Samples at pixel centres, with row 0 at the top: on a canvas of 4, pixel (0, 0) maps to
        // (−0.75, 0.75).
        return {(static_cast<float>(x) + 0.5f) / n * 2 - 1, 1 - (static_cast<float>(y) + 0.5f) / n * 2};
    }
    // Source-over blending on premultiplied values: pure red at half coverage on an empty pixel
    // leaves (0.5, 0, 0, 0.5).
    void over(int x, int y, Rgba c, float cover) {
        float* d = &px_[(static_cast<std::size_t>(y) * n_ + x) * 4];
        const float a = c.a * cover;
        d[0] = c.r * a + d[0] * (1 - a);
        d[1] = c.g * a + d[1] * (1 - a);
        d[2] = c.b * a + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
    }
    float sampleAlpha(const AtlasRect& r, float gx, float gy) const {
        const auto& pix = atlas_.pixels();
        const int size = atlas_.size();
        auto at = [&](int x, int y) -> float {
            // Outside the glyph's own box the alpha counts as 0, so neighbouring atlas entries
            // cannot bleed in.
            if (x < 0 || y < 0 || x >= r.w || y >= r.h) return 0;
            return pix[(static_cast<std::size_t>(r.y + y) * size + (r.x + x)) * 4 + 3] / 255.f;
        };
        // Blends the four surrounding pixels. floor() is needed because gx and gy may be negative,
        // where a plain cast would round towards zero.
        int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
        float fx = gx - static_cast<float>(x0), fy = gy - static_cast<float>(y0);
        return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
               (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
    }

    int n_;
    std::vector<float> px_;
    TextCache& text_;
    const TextureAtlas& atlas_;
};

const Rgba kWhite{1, 1, 1}, kInk{0.22f, 0.16f, 0.14f}, kRed{0.94f, 0.24f, 0.26f}, kBlue{0.2f, 0.55f, 0.95f},
    kYellow{1.0f, 0.84f, 0.2f}, kGreen{0.3f, 0.78f, 0.36f}, kOrange{1.0f, 0.58f, 0.18f}, kPink{1.0f, 0.55f, 0.8f};

void swimRing(Painter& p, Vec2 c, float r, float t, Rgba base, Rgba stripe) {
    // The ink ring is 0.08 thicker than the coloured one, which leaves a border of 0.04 on both
    // edges.
    p.fill([&](Vec2 q) { return ring(q, c, r, t + 0.08f); }, kInk);
    p.paint([&](Vec2 q) { return ring(q, c, r, t); },
            [&](Vec2 q) {
                // Scales the angle to eighths of a turn, −4 to 4.
                float a = std::atan2(q.y - c.y, q.x - c.x) / (2 * kPi) * 8;
                // Adding 8.25 keeps the value positive, so % never gives a negative result, and
                // turns the stripes by a quarter sector. Angle 0 gives 8, the base colour; 45°
                // gives 9, a stripe. At the left seam, −4 and 4 give 4 and 12, both even, so no
                // false edge appears there.
                return (static_cast<int>(std::floor(a + 8.25f)) % 2) ? stripe : base;
            });
}

// Mood 0 smiles, 1 frowns, 2 frowns under slanted brows, and other values get a straight mouth.
void face(Painter& p, Rgba skin, int mood) {
    p.outlined([](Vec2 q) { return circle(q, {0, 0}, 0.86f); }, skin, kInk, 0.07f);
    p.fill([](Vec2 q) { return circle(q, {-0.3f, 0.22f}, 0.11f); }, kInk);
    p.fill([](Vec2 q) { return circle(q, {0.3f, 0.22f}, 0.11f); }, kInk);
    switch (mood) {
        case 0: p.fill([](Vec2 q) { return arc(q, {0, 0.02f}, 0.48f, 1.15f * kPi, 1.85f * kPi, 0.11f); }, kInk); break;
        // The frown is the upper part of a circle centred low on the face: −0.72 + 0.45 puts its
        // top at y = −0.27.
        case 1: p.fill([](Vec2 q) { return arc(q, {0, -0.72f}, 0.45f, 0.25f * kPi, 0.75f * kPi, 0.11f); }, kInk); break;
        case 2:
            p.fill([](Vec2 q) { return segment(q, {-0.5f, 0.5f}, {-0.12f, 0.36f}, 0.1f); }, kInk);
            p.fill([](Vec2 q) { return segment(q, {0.5f, 0.5f}, {0.12f, 0.36f}, 0.1f); }, kInk);
            p.fill([](Vec2 q) { return arc(q, {0, -0.75f}, 0.45f, 0.3f * kPi, 0.7f * kPi, 0.11f); }, kInk);
            break;
        default: p.fill([](Vec2 q) { return segment(q, {-0.3f, -0.35f}, {0.3f, -0.35f}, 0.11f); }, kInk); break;
    }
}

// The white bar is 0.1 wider than the red one on top, so a 0.05 rim separates the red from the
// icon below.
void strike(Painter& p) {
    p.fill([](Vec2 q) { return segment(q, {-0.75f, -0.75f}, {0.75f, 0.75f}, 0.22f); }, kWhite);
    p.fill([](Vec2 q) { return segment(q, {-0.75f, -0.75f}, {0.75f, 0.75f}, 0.12f); }, kRed);
}

bool contains(std::string_view hay, const char* needle) { return hay.find(needle) != std::string_view::npos; }

}  // namespace

// Returns string literals, never null, so the pointers stay valid for the whole run. Unmatched
// names, the empty one included, give "rounded".
const char* SpriteBook::pictureFor(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Matters only for the sound, music and haptic pictures; for others the word scan decides
    // alone.
    const bool off = contains(lower, "off") || contains(lower, "mute");
    struct Entry {
        const char* word;
        const char* picture;
    };
    // Earlier words win: "doublering" is the double ring, "moneybox" money.
    static const Entry kWords[] = {
        {"watermelon", "watermelon"}, {"karpuz", "watermelon"}, {"banana", "banana"}, {"muz", "banana"},
        {"unicorn", "unicorn"},       {"multi", "multi"},       {"double", "multi"},  {"single", "single"},
        {"money", "money"},           {"cash", "money"},        {"coin", "money"},    {"dollar", "money"},
        {"happy", "happy"},           {"smile", "happy"},       {"love", "happy"},    {"angry", "angry"},
        {"mad", "angry"},             {"unhappy", "sad"},       {"sad", "sad"},       {"cry", "sad"},
        {"wait", "wait"},             {"neutral", "wait"},      {"bored", "wait"},    {"heart", "heart"},
        {"star", "star"},             {"padlock", "lock"},      {"lock", "lock"},     {"check", "check"},
        {"tick", "check"},            {"done", "check"},        {"cross", "cross"},   {"close", "cross"},
        {"exit", "cross"},            {"cancel", "cross"},      {"arrow", "arrow"},   {"pointer", "arrow"},
        {"indicator", "arrow"},       {"hand", "hand"},         {"finger", "hand"},   {"tap", "hand"},
        {"sound", "sound"},           {"sfx", "sound"},         {"speaker", "sound"}, {"volume", "sound"},
        {"music", "music"},           {"song", "music"},        {"haptic", "haptic"}, {"vibrat", "haptic"},
        {"setting", "settings"},      {"gear", "settings"},     {"option", "settings"}, {"gift", "gift"},
        {"present", "gift"},          {"reward", "gift"},       {"ticket", "ticket"}, {"clock", "clock"},
        {"timer", "clock"},           {"time", "clock"},        {"bubble", "bubble"}, {"speech", "bubble"},
        {"cloud", "bubble"},          {"crate", "box"},         {"cardboard", "box"}, {"box", "box"},
        {"speed", "speed"},           {"fast", "speed"},        {"boost", "speed"},   {"lightning", "speed"},
        {"capacity", "plus"},         {"plus", "plus"},         {"add", "plus"},      {"video", "ad"},
        {"tv", "ad"},                 {"play", "ad"},           {"ring", "single"},   {"float", "single"},
        {"circle", "disc"},           {"dot", "disc"},          {"knob", "disc"},     {"disc", "disc"},
        {"outline", "outline"},       {"hollow", "outline"},    {"round", "rounded"}, {"button", "rounded"},
        {"panel", "rounded"},         {"ad", "ad"},
    };
    // The first table word found anywhere in the name wins, so a short word must come after longer
    // ones that contain it: "ad" is last, which keeps "padlock" a lock. "soundOffButton" stops at
    // "sound" before reaching "button" and becomes "soundOff".
    for (const Entry& e : kWords) {
        if (!contains(lower, e.word)) continue;
        std::string_view pic = e.picture;
        if (off && pic == "sound") return "soundOff";
        if (off && pic == "music") return "musicOff";
        if (off && pic == "haptic") return "hapticOff";
        return e.picture;
    }
    return "rounded";
}

// Looks up the exact name first, then its picture. "coin" and "cashIcon" both lead to "money", so
// the second request paints nothing and reuses the first rectangle.
const AtlasRect& SpriteBook::sprite(std::string_view name) {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    const char* picture = pictureFor(name);
    auto pic = byPicture_.find(std::string_view(picture));
    if (pic == byPicture_.end()) {
        AtlasRect r;
        // When the atlas has no room, the white area stands in. That result is cached like a
        // painted one, so the picture is not tried again later.
        if (atlas_->allocate(kIconSize, kIconSize, r)) paint(picture, r);
        else r = atlas_->white();
        pic = byPicture_.emplace(picture, r).first;
    }
    return byName_.emplace(std::string(name), pic->second).first->second;
}

// The names tested here must match those pictureFor() returns; a name without a branch falls
// through to the rounded square at the end.
void SpriteBook::paint(const char* picture, const AtlasRect& r) {
    Painter p(kIconSize, *text_, *atlas_);
    const std::string_view pic = picture;
    if (pic == "single") {
        swimRing(p, {0, 0}, 0.6f, 0.42f, kRed, kWhite);
    } else if (pic == "multi") {
        swimRing(p, {-0.3f, -0.25f}, 0.42f, 0.28f, kBlue, kWhite);
        // Drawn second, so the yellow ring lies over the blue one where they overlap.
        swimRing(p, {0.3f, 0.25f}, 0.42f, 0.28f, kYellow, kWhite);
    } else if (pic == "unicorn") {
        // The horn goes first so that the ring, whose coloured top reaches y = 0.64, hides its
        // base at 0.55.
        const Vec2 horn[3] = {{-0.2f, 0.55f}, {0.2f, 0.55f}, {0.0f, 1.0f}};
        p.outlined([&](Vec2 q) { return polygon(q, horn, 3); }, kYellow, kInk, 0.05f);
        swimRing(p, {0, -0.1f}, 0.55f, 0.38f, kWhite, kPink);
    } else if (pic == "watermelon") {
        auto half = [](float r) {
            // max() intersects two shapes: a disc and the half-plane below y = 0.25 leave a half
            // disc with a flat top.
            return [r](Vec2 q) { return std::max(circle(q, {0, 0.25f}, r), q.y - 0.25f); };
        };
        // Four half discs of falling radius leave visible bands of ink, rind, pale rim and flesh.
        // They share the flat edge, so no band runs along the top.
        p.fill(half(0.95f), kInk);
        p.fill(half(0.88f), Rgba{0.25f, 0.62f, 0.22f});
        p.fill(half(0.76f), Rgba{0.95f, 0.97f, 0.85f});
        p.fill(half(0.7f), Rgba{0.96f, 0.3f, 0.35f});
        const Vec2 seeds[5] = {{-0.4f, -0.05f}, {0, -0.15f}, {0.4f, -0.05f}, {-0.2f, -0.3f}, {0.2f, -0.3f}};
        for (Vec2 s : seeds) p.fill([&](Vec2 q) { return circle(q, s, 0.05f); }, kInk);
    } else if (pic == "banana") {
        // max() with a negated distance cuts a shape away. The big disc's bottom is at y = −0.55
        // and the cutter's at −0.18, so the crescent is 0.37 thick in the middle.
        auto moon = [](Vec2 q) { return std::max(circle(q, {0.05f, 0.3f}, 0.85f), -circle(q, {0.05f, 0.62f}, 0.8f)); };
        p.outlined(moon, kYellow, kInk, 0.06f);
        p.fill([](Vec2 q) { return circle(q, {-0.78f, 0.12f}, 0.08f); }, Rgba{0.45f, 0.3f, 0.12f});
        p.fill([](Vec2 q) { return circle(q, {0.88f, 0.12f}, 0.08f); }, Rgba{0.45f, 0.3f, 0.12f});
    } else if (pic == "money") {
        p.outlined([](Vec2 q) { return roundRect(q, {0, 0}, {0.9f, 0.55f}, 0.12f); }, kGreen, Rgba{0.1f, 0.4f, 0.15f}, 0.06f);
        p.fill([](Vec2 q) { return roundRect(q, {0, 0}, {0.72f, 0.38f}, 0.08f); }, Rgba{0.45f, 0.86f, 0.5f});
        p.fill([](Vec2 q) { return circle(q, {0, 0}, 0.32f); }, Rgba{0.22f, 0.62f, 0.28f});
        p.glyph(U'$', {0, 0}, 0.5f, kWhite);
    } else if (pic == "happy") {
        face(p, kYellow, 0);
    } else if (pic == "sad") {
        face(p, Rgba{0.55f, 0.75f, 1.0f}, 1);
    } else if (pic == "angry") {
        face(p, Rgba{1.0f, 0.45f, 0.3f}, 2);
    } else if (pic == "wait") {
        face(p, Rgba{1.0f, 0.9f, 0.55f}, 3);
    } else if (pic == "heart") {
        p.outlined(heart, kRed, kInk, 0.05f);
    } else if (pic == "star") {
        Vec2 v[10];
        for (int i = 0; i < 10; ++i) {
            // Outer and inner corners alternate every 36°, starting straight up. With the shift by
            // 0.05 the first point lands at (0, 0.87).
            float a = kPi / 2 + static_cast<float>(i) * kPi / 5, rr = (i % 2) ? 0.4f : 0.92f;
            v[i] = rr * Vec2(std::cos(a), std::sin(a)) - Vec2(0, 0.05f);
        }
        p.outlined([&](Vec2 q) { return polygon(q, v, 10); }, kYellow, kInk, 0.05f);
    } else if (pic == "lock") {
        // The shackle comes before the body, whose top at y = 0.2 covers the arc's ends at 0.15.
        p.fill([](Vec2 q) { return arc(q, {0, 0.15f}, 0.42f, 0, kPi, 0.2f); }, Rgba{0.55f, 0.58f, 0.62f});
        p.outlined([](Vec2 q) { return roundRect(q, {0, -0.3f}, {0.65f, 0.5f}, 0.12f); }, kYellow, kInk, 0.05f);
        // min() joins two shapes, here the round and the straight part of the keyhole.
        p.fill([](Vec2 q) { return std::min(circle(q, {0, -0.2f}, 0.13f), roundRect(q, {0, -0.45f}, {0.06f, 0.18f}, 0.03f)); }, kInk);
    } else if (pic == "check") {
        p.outlined([](Vec2 q) { return circle(q, {0, 0}, 0.86f); }, kGreen, kWhite, 0.06f);
        p.glyph(U'\u2714', {0, 0}, 0.95f, kWhite);
    } else if (pic == "cross") {
        p.outlined([](Vec2 q) { return circle(q, {0, 0}, 0.86f); }, kRed, kWhite, 0.06f);
        p.glyph(U'\u2716', {0, 0}, 0.9f, kWhite);
    } else if (pic == "arrow") {
        // Seven corners of an arrow pointing down, with the tip at (0, −0.9).
        const Vec2 v[7] = {{-0.3f, 0.9f}, {0.3f, 0.9f}, {0.3f, 0.05f}, {0.7f, 0.05f}, {0, -0.9f}, {-0.7f, 0.05f}, {-0.3f, 0.05f}};
        p.outlined([&](Vec2 q) { return polygon(q, v, 7); }, kOrange, kWhite, 0.07f);
    } else if (pic == "hand") {
        p.glyphOutlined(U'\u261D', {0, 0}, 1.6f, Rgba{1.0f, 0.88f, 0.75f}, kInk, 0.05f);
    } else if (pic == "sound" || pic == "soundOff") {
        // Speaker outline, opening to the right. The two arcs that follow share the centre (0.05,
        // 0) on its mouth and sweep 54° up and down.
        const Vec2 v[6] = {{-0.75f, -0.25f}, {-0.4f, -0.25f}, {0.05f, -0.65f}, {0.05f, 0.65f}, {-0.4f, 0.25f}, {-0.75f, 0.25f}};
        p.fill([&](Vec2 q) { return polygon(q, v, 6); }, kWhite);
        p.fill([](Vec2 q) { return arc(q, {0.05f, 0}, 0.35f, -0.3f * kPi, 0.3f * kPi, 0.1f); }, kWhite);
        p.fill([](Vec2 q) { return arc(q, {0.05f, 0}, 0.65f, -0.3f * kPi, 0.3f * kPi, 0.1f); }, kWhite);
        // The off variants reuse the normal picture and add the bar last, so that it lies on top.
        if (pic == "soundOff") strike(p);
    } else if (pic == "music" || pic == "musicOff") {
        p.glyph(U'\u266B', {0, 0}, 1.5f, kWhite);
        if (pic == "musicOff") strike(p);
    } else if (pic == "haptic" || pic == "hapticOff") {
        // Taking abs() of the distance turns the solid shape into a frame 0.1 thick, centred on
        // its edge.
        p.fill([](Vec2 q) { return std::abs(roundRect(q, {0, 0}, {0.32f, 0.7f}, 0.1f)) - 0.05f; }, kWhite);
        p.fill([](Vec2 q) { return roundRect(q, {0, -0.52f}, {0.08f, 0.04f}, 0.03f); }, kWhite);
        // s mirrors the pair of lines to the left and right side.
        for (float s : {-1.f, 1.f}) {
            p.fill([s](Vec2 q) { return segment(q, {s * 0.55f, 0.35f}, {s * 0.55f, -0.35f}, 0.09f); }, kWhite);
            p.fill([s](Vec2 q) { return segment(q, {s * 0.78f, 0.22f}, {s * 0.78f, -0.22f}, 0.09f); }, kWhite);
        }
        if (pic == "hapticOff") strike(p);
    } else if (pic == "settings") {
        p.glyph(U'\u2699', {0, 0}, 1.7f, kWhite);
    } else if (pic == "gift") {
        p.outlined([](Vec2 q) { return roundRect(q, {0, -0.25f}, {0.7f, 0.55f}, 0.06f); }, kRed, kInk, 0.05f);
        p.outlined([](Vec2 q) { return roundRect(q, {0, 0.38f}, {0.8f, 0.16f}, 0.05f); }, Rgba{1.0f, 0.4f, 0.42f}, kInk, 0.05f);
        // The ribbon is drawn after box and lid so that it crosses both, from y = −0.8 to 0.6.
        p.fill([](Vec2 q) { return roundRect(q, {0, -0.1f}, {0.12f, 0.7f}, 0.02f); }, kYellow);
        p.fill([](Vec2 q) { return std::min(circle(q, {-0.2f, 0.68f}, 0.17f), circle(q, {0.2f, 0.68f}, 0.17f)); }, kYellow);
    } else if (pic == "ticket") {
        auto shape = [](Vec2 q) {
            // The two end circles are joined first and then cut out together, so the outline
            // follows the notches.
            return std::max(roundRect(q, {0, 0}, {0.9f, 0.5f}, 0.1f),
                            -std::min(circle(q, {-0.9f, 0}, 0.18f), circle(q, {0.9f, 0}, 0.18f)));
        };
        p.outlined(shape, kOrange, kInk, 0.05f);
        for (int i = 0; i < 4; ++i) {
            // Dashes start at −0.33, −0.11, 0.11 and 0.33; each is 0.1 long, so the last one stays
            // below the top edge at 0.5.
            float y = -0.33f + 0.22f * static_cast<float>(i);
            p.fill([y](Vec2 q) { return segment(q, {0.42f, y}, {0.42f, y + 0.1f}, 0.06f); }, kWhite);
        }
        p.glyph(U'\u2605', {-0.15f, 0}, 0.5f, kWhite);
    } else if (pic == "clock") {
        p.outlined([](Vec2 q) { return circle(q, {0, 0}, 0.85f); }, kWhite, kInk, 0.09f);
        // The longer hand points up and the shorter one right, so the clock shows three.
        p.fill([](Vec2 q) { return segment(q, {0, 0}, {0, 0.58f}, 0.11f); }, kInk);
        p.fill([](Vec2 q) { return segment(q, {0, 0}, {0.4f, 0}, 0.11f); }, kInk);
    } else if (pic == "bubble") {
        // The tail starts at y = −0.45, inside the body, whose lower edge is at −0.52. The overlap
        // lets min() merge them under one outline without a seam.
        const Vec2 tail[3] = {{-0.2f, -0.45f}, {0.2f, -0.45f}, {0.0f, -0.9f}};
        auto shape = [&](Vec2 q) { return std::min(roundRect(q, {0, 0.1f}, {0.9f, 0.62f}, 0.3f), polygon(q, tail, 3)); };
        p.outlined(shape, kWhite, Rgba{0.55f, 0.6f, 0.68f}, 0.05f);
    } else if (pic == "box") {
        p.outlined([](Vec2 q) { return roundRect(q, {0, 0}, {0.8f, 0.8f}, 0.06f); }, Rgba{0.78f, 0.56f, 0.33f}, Rgba{0.45f, 0.3f, 0.15f}, 0.06f);
        p.fill([](Vec2 q) { return roundRect(q, {0, 0}, {0.16f, 0.8f}, 0.0f); }, Rgba{0.92f, 0.8f, 0.58f});
    } else if (pic == "speed") {
        const Vec2 v[6] = {{0.15f, 0.95f}, {-0.55f, -0.1f}, {-0.05f, -0.1f}, {-0.2f, -0.95f}, {0.55f, 0.15f}, {0.05f, 0.15f}};
        p.outlined([&](Vec2 q) { return polygon(q, v, 6); }, kYellow, kInk, 0.06f);
    } else if (pic == "plus") {
        p.outlined([](Vec2 q) { return circle(q, {0, 0}, 0.86f); }, kGreen, kWhite, 0.06f);
        p.fill([](Vec2 q) { return std::min(roundRect(q, {0, 0}, {0.5f, 0.13f}, 0.05f), roundRect(q, {0, 0}, {0.13f, 0.5f}, 0.05f)); }, kWhite);
    } else if (pic == "ad") {
        p.fill([](Vec2 q) { return roundRect(q, {0, 0}, {0.9f, 0.62f}, 0.18f); }, Rgba{0.3f, 0.25f, 0.45f});
        // A triangle pointing right, the usual play symbol.
        const Vec2 v[3] = {{-0.25f, 0.35f}, {-0.25f, -0.35f}, {0.38f, 0}};
        p.fill([&](Vec2 q) { return polygon(q, v, 3); }, kWhite);
    } else if (pic == "disc") {
        p.fill([](Vec2 q) { return circle(q, {0, 0}, 0.95f); }, kWhite);
    } else if (pic == "outline") {
        p.fill([](Vec2 q) { return ring(q, {0, 0}, 0.88f, 0.1f); }, kWhite);
    } else {
        // Serves "rounded" and any name without its own branch.
        p.fill([](Vec2 q) { return roundRect(q, {0, 0}, {0.98f, 0.98f}, 0.3f); }, kWhite);
    }
    // The atlas rectangle is written only here, after the last layer.
    p.store(*atlas_, r);
}

}  // namespace desk
