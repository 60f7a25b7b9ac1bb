#pragma once
// Screenshot: the frame just drawn, read back from GL and written as a PNG (rows flipped: GL
// reads bottom-up, PNG is top-down).
#include <cstdint>
#include <string>
#include <vector>

#include "app/desktop/GlFunctions.h"

namespace desk {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
};

class Screenshot {
public:
    // Reads the current framebuffer (w × h pixels) before the swap.
    static Image capture(const GlFunctions& gl, int width, int height);
    // Writes `image` as PNG; false with a message naming the path in `error`.
    static bool writePng(const std::string& path, const Image& image, std::string* error);
};

}  // namespace desk
