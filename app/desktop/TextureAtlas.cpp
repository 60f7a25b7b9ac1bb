/*
 * Packs small pictures into one square CPU pixel buffer and mirrors it to a GL texture. Callers
 * reserve a rectangle with allocate(), fill it through setPixel(), and the next upload() sends the
 * changed rows. Only allocate() marks an area as changed, so pixels have to be written before the
 * upload that follows their reservation. Entries are not freed or moved, so a rectangle and its
 * texture coordinates stay valid for the atlas's lifetime.
 */
#include "app/desktop/TextureAtlas.h"

#include <algorithm>

namespace desk {

namespace {
constexpr int kBorder = 4;   // transparent pixels around each entry: enough for three mip levels
constexpr int kMipLevels = 3;
}  // namespace

TextureAtlas::TextureAtlas(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size * 4, 0) {
    allocate(8, 8, white_);
    for (int y = white_.y; y < white_.y + white_.h; ++y)
        for (int x = white_.x; x < white_.x + white_.w; ++x) setPixel(x, y, 255, 255, 255, 255);
    // Sample the middle of the white block only, so filtering never reaches its border.
    float cu = 0.5f * (white_.u0 + white_.u1), cv = 0.5f * (white_.v0 + white_.v1);
    // In a 2048 atlas the block covers x 4 to 12, so both u values become 8/2048 and every point
    // of a solid quad samples the same spot.
    white_.u0 = white_.u1 = cu;
    white_.v0 = white_.v1 = cv;
}

TextureAtlas::~TextureAtlas() = default;

bool TextureAtlas::allocate(int w, int h, AtlasRect& out) {
    const int bw = w + 2 * kBorder, bh = h + 2 * kBorder;
    if (bw > size_ || bh > size_) return false;
    // An entry that does not fit the row starts a new shelf below the tallest one so far. A
    // 96-pixel icon takes 104 with its borders, so 19 fit across 2048.
    if (shelfX_ + bw > size_) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    // On failure `out` is left untouched, which callers rely on to keep an empty rectangle.
    if (shelfY_ + bh > size_) return false;
    out.x = shelfX_ + kBorder;
    out.y = shelfY_ + kBorder;
    out.w = w;
    out.h = h;
    const float s = static_cast<float>(size_);
    out.u0 = static_cast<float>(out.x) / s;
    out.v0 = static_cast<float>(out.y) / s;
    out.u1 = static_cast<float>(out.x + w) / s;
    out.v1 = static_cast<float>(out.y + h) / s;
    shelfX_ += bw;
    shelfH_ = std::max(shelfH_, bh);
    markDirty(out.x, out.y, w, h);
    return true;
}

void TextureAtlas::setPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * size_ + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

void TextureAtlas::markDirty(int x, int y, int w, int h) {
    if (!dirty()) {
        dirtyX0_ = x;
        dirtyY0_ = y;
        dirtyX1_ = x + w;
        dirtyY1_ = y + h;
        return;
    }
    // Grows to the bounding box of old and new areas, including whatever lies between them.
    dirtyX0_ = std::min(dirtyX0_, x);
    dirtyY0_ = std::min(dirtyY0_, y);
    dirtyX1_ = std::max(dirtyX1_, x + w);
    dirtyY1_ = std::max(dirtyY1_, y + h);
}

void TextureAtlas::upload(const GlFunctions& gl) {
    if (!texture_) {
        gl.GenTextures(1, &texture_);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, texture_);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_, size_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMipLevels);
        gl.GenerateMipmap(GL_TEXTURE_2D);
        // dirty() compares only the x bounds, so clearing those is enough; the next markDirty()
        // overwrites all four.
        dirtyX0_ = dirtyX1_ = 0;
        return;
    }
    bind(gl);
    if (!dirty()) return;
    // Whole rows of the changed band: one call, and the row pitch stays the atlas width.
    const int y0 = dirtyY0_, h = dirtyY1_ - dirtyY0_;
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, size_, h, GL_RGBA, GL_UNSIGNED_BYTE,
                     &pixels_[static_cast<std::size_t>(y0) * size_ * 4]);
    // The smaller levels are not updated by the sub-image call, so without this, shrunken text
    // would show old pixels.
    gl.GenerateMipmap(GL_TEXTURE_2D);
    dirtyX0_ = dirtyX1_ = 0;
}

void TextureAtlas::bind(const GlFunctions& gl) const {
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
}

void TextureAtlas::release(const GlFunctions& gl) {
    if (texture_) gl.DeleteTextures(1, &texture_);
    // A zero handle makes the next upload() build the texture again from the whole CPU buffer.
    texture_ = 0;
}

}  // namespace desk
