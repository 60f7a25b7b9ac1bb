#pragma once
// RenderStats: what one frame cost the GPU side, counted by everything that draws.
#include <cstdint>

namespace desk {

struct RenderStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int meshInstances = 0;   // primitive meshes drawn (instanced)
    int shadows = 0;         // blob shadows
    int labelQuads = 0;      // glyph and sprite quads in the world
    int uiQuads = 0;         // quads of the screen UI

    void reset() { *this = RenderStats{}; }
};

}  // namespace desk
