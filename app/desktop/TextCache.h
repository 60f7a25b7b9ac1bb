#pragma once
// TextCache: the DejaVu fonts through SDL_ttf, rasterised glyph by glyph into the shared atlas
// the first time a character is drawn, and the line layout (breaks at "\n", optional word wrap,
// alignment, kerning) that labels and UI texts share.
//
// Glyphs are rasterised once at kBaseSize pixels per em and scaled when drawn; sizes are line
// heights (a label's fontSize is "world units per line", a UI text's "canvas pixels per line"). Layout writes no heap
// memory once a text's characters are cached.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/desktop/TextureAtlas.h"

typedef struct _TTF_Font TTF_Font;

namespace desk {

enum class FontFace : std::uint8_t { Regular, Bold };

struct GlyphInfo {
    AtlasRect rect;        // the glyph's pixels in the atlas (empty for blanks)
    float offsetX = 0;     // pixels from the pen to the rectangle's left edge
    float offsetY = 0;     // pixels from the baseline down to the rectangle's top (negative: above)
    float advance = 0;     // pixels to the next pen position
};

// Where a text sits in its box: -1 left / top, 0 centre, +1 right / bottom.
struct TextBox {
    FontFace face = FontFace::Bold;
    float size = 32;          // line height in output units (pixels for UI, world units for labels)
    float width = 0;          // box size in output units; 0 width: no wrap and alignment around x 0
    float height = 0;
    int alignX = 0;
    int alignY = 0;
    bool wrap = false;        // break lines at spaces to fit `width`
    float lineSpacing = 1.0f; // multiple of the font's line height
};

// One glyph placed by layout(): rectangle in output units, y growing downwards from the box top.
struct PlacedGlyph {
    float x0, y0, x1, y1;
    const AtlasRect* rect;
};

class TextCache {
public:
    static constexpr float kBaseSize = 64;  // pixels per em the glyphs are rasterised at
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    explicit TextCache(TextureAtlas& atlas);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Opens both faces; false with the path and SDL_ttf's message in `error`.
    bool open(std::string* error, const char* regular = kRegularFont, const char* bold = kBoldFont);

    // The glyph of `c` (rasterised now if new; the font's missing-glyph box if it has none).
    const GlyphInfo& glyph(FontFace face, char32_t c);
    // Pixels at kBaseSize: ascent above the baseline, line height.
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }
    // Width of the widest line of `text` in output units.
    float measure(std::string_view text, const TextBox& box);
    // Number of lines `text` takes in `box`.
    int lineCount(std::string_view text, const TextBox& box);

    // Calls emit(const PlacedGlyph&) for every visible glyph of `text` laid out in `box`.
    template <class Emit>
    void layout(std::string_view text, const TextBox& box, Emit&& emit);

    // Decodes one UTF-8 character at `i` (advancing it); malformed bytes read as U+FFFD.
    static char32_t decode(std::string_view s, std::size_t& i);

private:
    // Calls line(begin, end, widthInBaseUnits) for each line after breaking.
    template <class Line>
    void breakLines(std::string_view text, const TextBox& box, Line&& line);
    float kerning(FontFace face, char32_t a, char32_t b);
    float advanceOf(std::string_view text, std::size_t begin, std::size_t end, FontFace face);

    TextureAtlas* atlas_;
    TTF_Font* fonts_[2] = {nullptr, nullptr};
    bool ownsTtf_ = false;
    float ascent_ = 0, lineHeight_ = 0;
    std::unordered_map<std::uint32_t, GlyphInfo> glyphs_;
};

template <class Line>
void TextCache::breakLines(std::string_view text, const TextBox& box, Line&& line) {
    const float scale = box.size / lineHeight_;
    const float limit = (box.wrap && box.width > 0) ? box.width / scale : 0;
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
        std::size_t hardEnd = text.find('\n', lineStart);
        if (hardEnd == std::string_view::npos) hardEnd = text.size();
        // Within one hard line, break at the last space that keeps the width within the limit.
        std::size_t begin = lineStart;
        while (true) {
            std::size_t end = hardEnd;
            float width = advanceOf(text, begin, end, box.face);
            if (limit > 0 && width > limit) {
                std::size_t best = std::string_view::npos;
                for (std::size_t p = begin; p < hardEnd; ++p) {
                    if (text[p] != ' ') continue;
                    if (advanceOf(text, begin, p, box.face) <= limit)
                        best = p;
                    else
                        break;
                }
                if (best != std::string_view::npos && best > begin) {
                    end = best;
                    width = advanceOf(text, begin, end, box.face);
                    line(begin, end, width);
                    begin = best + 1;
                    continue;
                }
            }
            line(begin, end, width);
            break;
        }
        if (hardEnd >= text.size()) break;
        lineStart = hardEnd + 1;
    }
}

template <class Emit>
void TextCache::layout(std::string_view text, const TextBox& box, Emit&& emit) {
    const float scale = box.size / lineHeight_;
    const float lineStep = lineHeight_ * box.lineSpacing * scale;
    const int lines = lineCount(text, box);
    const float blockH = lineStep * static_cast<float>(lines);
    float top = 0;
    if (box.alignY == 0) top = 0.5f * (box.height - blockH);
    if (box.alignY > 0) top = box.height - blockH;
    float lineY = top;
    breakLines(text, box, [&](std::size_t begin, std::size_t end, float width) {
        const float w = width * scale;
        float x = 0;
        if (box.alignX == 0) x = 0.5f * (box.width - w);
        if (box.alignX > 0) x = box.width - w;
        const float baseline = lineY + ascent_ * scale;
        char32_t prev = 0;
        for (std::size_t i = begin; i < end;) {
            char32_t c = decode(text, i);
            if (prev) x += kerning(box.face, prev, c) * scale;
            const GlyphInfo& g = glyph(box.face, c);
            if (g.rect.w > 0) {
                PlacedGlyph p;
                p.x0 = x + g.offsetX * scale;
                p.y0 = baseline + g.offsetY * scale;
                p.x1 = p.x0 + static_cast<float>(g.rect.w) * scale;
                p.y1 = p.y0 + static_cast<float>(g.rect.h) * scale;
                p.rect = &g.rect;
                emit(p);
            }
            x += g.advance * scale;
            prev = c;
        }
        lineY += lineStep;
    });
}

}  // namespace desk
