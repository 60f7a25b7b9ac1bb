/*
 * Turns characters into tightly cropped white glyph bitmaps in the shared atlas and measures lines
 * from their advances and kerning. open() has to succeed first, since it loads the fonts and the
 * line metrics that output sizes are scaled by. Text is then decoded as UTF-8, and each character
 * goes through glyph(), which rasterises on a miss and answers from its map afterwards. Widths
 * stay in font pixels until measure() scales them.
 */
#include "app/desktop/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace desk {

TextCache::TextCache(TextureAtlas& atlas) : atlas_(&atlas) {}

TextCache::~TextCache() {
    // Fonts have to be closed before TTF_Quit(), and the library is shut down only if open() was
    // what started it.
    for (TTF_Font*& f : fonts_)
        if (f) TTF_CloseFont(f);
    if (ownsTtf_) TTF_Quit();
}

bool TextCache::open(std::string* error, const char* regular, const char* bold) {
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("SDL_ttf: ") + TTF_GetError();
            return false;
        }
        ownsTtf_ = true;
    }
    const char* paths[2] = {regular, bold};
    for (int i = 0; i < 2; ++i) {
        // If the second face fails to open, the first stays in fonts_ and the destructor closes
        // it.
        fonts_[i] = TTF_OpenFont(paths[i], static_cast<int>(kBaseSize));
        if (!fonts_[i]) {
            if (error) *error = std::string(paths[i]) + ": " + TTF_GetError();
            return false;
        }
        TTF_SetFontHinting(fonts_[i], TTF_HINTING_LIGHT);
    }
    // The bold face's metrics serve both faces, so Regular and Bold text share one baseline and
    // line height.
    ascent_ = static_cast<float>(TTF_FontAscent(fonts_[1]));
    lineHeight_ = static_cast<float>(TTF_FontHeight(fonts_[1]));
    return true;
}

char32_t TextCache::decode(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    if (b < 0x80) {
        ++i;
        return b;
    }
    const int extra = b >= 0xF8 ? -1 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    // a stray continuation byte, or a sequence cut off by the end of the text
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. E2 82 AC has extra 2 and mask 0x0F, so c goes
    // 0x2, 0x82, 0x20AC.
    char32_t c = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char n = byte(i + static_cast<std::size_t>(k));
        if ((n & 0xC0) != 0x80) {
            // Stops on the offending byte, not after it, so a space or newline that interrupts a
            // sequence is still read as itself.
            i += static_cast<std::size_t>(k);
            return 0xFFFD;
        }
        c = (c << 6) | (n & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

const GlyphInfo& TextCache::glyph(FontFace face, char32_t c) {
    // Face above, code point in the low 24 bits: bold 'A' is 0x01000041.
    const std::uint32_t key = (static_cast<std::uint32_t>(face) << 24) | (static_cast<std::uint32_t>(c) & 0xFFFFFF);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    GlyphInfo info;
    TTF_Font* font = fonts_[static_cast<int>(face)];
    if (c == '\t') c = ' ';
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (font && TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) == 0)
        info.advance = static_cast<float>(advance);
    SDL_Surface* raw = font ? TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255})
                            : nullptr;
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (s) {
        // Keep only the glyph's inked pixels; the cell's left edge sits min(0, minx) from the
        // pen and its top at the ascent above the baseline.
        const auto alpha = [&](int x, int y) {
            return static_cast<const unsigned char*>(s->pixels)[y * s->pitch + x * 4 + 3];
        };
        // The bounds start inverted, so a glyph with no ink leaves x1 < x0 and takes no atlas
        // space.
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (alpha(x, y)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        // When the atlas is full, rect keeps its zero width: layout() skips the glyph but still
        // moves the pen by its advance. That result is cached too, so it is not tried again.
        if (x1 >= x0 && atlas_->allocate(x1 - x0 + 1, y1 - y0 + 1, info.rect)) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    unsigned char a = alpha(x, y);
                    atlas_->setPixel(info.rect.x + x - x0, info.rect.y + y - y0, a, a, a, a);  // premultiplied white
                }
            info.offsetX = static_cast<float>(x0 + std::min(0, minx));
            info.offsetY = static_cast<float>(y0) - ascent_;
        }
        SDL_FreeSurface(s);
    }
    // References to unordered_map elements survive later insertions, which lets PlacedGlyph point
    // at the stored rect.
    return glyphs_.emplace(key, info).first->second;
}

float TextCache::kerning(FontFace face, char32_t a, char32_t b) {
    TTF_Font* font = fonts_[static_cast<int>(face)];
    if (!font || a == ' ' || b == ' ') return 0;
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(a), static_cast<Uint32>(b)));
}

float TextCache::advanceOf(std::string_view text, std::size_t begin, std::size_t end, FontFace face) {
    float w = 0;
    char32_t prev = 0;
    for (std::size_t i = begin; i < end;) {
        char32_t c = decode(text, i);
        // Kerning is added just as layout() does it, so the measured width matches the drawn one
        // and alignment holds.
        if (prev) w += kerning(face, prev, c);
        w += glyph(face, c).advance;
        prev = c;
    }
    return w;
}

float TextCache::measure(std::string_view text, const TextBox& box) {
    float widest = 0;
    breakLines(text, box, [&](std::size_t, std::size_t, float w) { widest = std::max(widest, w); });
    return lineHeight_ > 0 ? widest * box.size / lineHeight_ : 0;
}

// Empty text counts as one line, and "a\n" as two, because breakLines() also reports the empty
// line after a final newline.
int TextCache::lineCount(std::string_view text, const TextBox& box) {
    int n = 0;
    breakLines(text, box, [&](std::size_t, std::size_t, float) { ++n; });
    return n;
}

}  // namespace desk
