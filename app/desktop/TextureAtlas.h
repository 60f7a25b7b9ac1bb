#pragma once
// TextureAtlas: one RGBA texture that holds every glyph and icon the front end draws, so that
// all labels and all UI share a single texture and a single draw call each.
//
// Pixels are kept on the CPU as premultiplied RGBA and packed on shelves; what changed since the
// last upload() goes to the GL texture (with mipmaps) in one sub-image call. A white block
// gives solid fills the same texture.
#include <cstdint>
#include <vector>

#include "app/desktop/GlFunctions.h"

namespace desk {

struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates of the rectangle's pixels
};

class TextureAtlas {
public:
    explicit TextureAtlas(int size = 2048);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    int size() const { return size_; }
    // Reserves w × h pixels (plus a transparent border against filtering bleed); false when full.
    bool allocate(int w, int h, AtlasRect& out);
    // Writes one premultiplied RGBA pixel inside a rectangle from allocate().
    void setPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    // A block of opaque white for solid quads (sample its centre).
    const AtlasRect& white() const { return white_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Creates or updates the GL texture from the changed pixels; binds it to texture unit 0.
    void upload(const GlFunctions& gl);
    void bind(const GlFunctions& gl) const;
    // Drops the GL texture (before its context goes).
    void release(const GlFunctions& gl);
    bool dirty() const { return dirtyX1_ > dirtyX0_; }

private:
    void markDirty(int x, int y, int w, int h);
    int size_;
    std::vector<std::uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0;
    AtlasRect white_;
    unsigned texture_ = 0;
};

}  // namespace desk
