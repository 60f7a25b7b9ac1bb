/*
 * Reads GL pixels into a top-down RGBA image and encodes it with stb_image_write, which is
 * compiled privately into this source. An image with no size stands for failure: capture returns
 * it for a non-positive size, and writePng turns it into an error message.
 */
#include "app/desktop/Screenshot.h"

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace desk {

Image Screenshot::capture(const GlFunctions& gl, int width, int height) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    // Widening before the multiplication keeps the byte count out of int arithmetic. Rows are
    // width * 4 bytes, so a pack alignment of 4 adds no padding.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    img.rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // With height 3, output row 0 copies raw row 2, and row 2 copies raw row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&img.rgba[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(height - 1 - y) * row], row);
    // The framebuffer's alpha is whatever blending left; a screenshot is opaque.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool Screenshot::writePng(const std::string& path, const Image& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0) {
        if (error) *error = path + ": no frame was drawn";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = path + ": cannot write the PNG";
        return false;
    }
    return true;
}

}  // namespace desk
