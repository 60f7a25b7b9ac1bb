#pragma once
// QuadBatch: textured, coloured quads gathered on the CPU during a frame and drawn from the
// shared atlas in as few calls as possible: one per clip rectangle (usually one in all).
//
// Used for world labels (3D positions, the camera's view-projection) and for the UI (canvas
// pixels under an orthographic projection). Vertex colours are straight RGBA; the shader
// premultiplies them, matching the atlas's premultiplied pixels. Storage grows to the busiest
// frame seen and is then reused, so a steady scene draws without heap allocation.
#include <cstdint>
#include <vector>

#include "app/desktop/GlContext.h"
#include "app/desktop/ShaderProgram.h"
#include "app/desktop/TextureAtlas.h"
#include "engine/Math.h"

namespace desk {

struct RenderStats;

struct QuadVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// A clip rectangle in framebuffer pixels (origin bottom-left); w < 0 means none.
struct ClipRect {
    int x = 0, y = 0, w = -1, h = -1;
    bool operator==(const ClipRect&) const = default;
};

class QuadBatch {
public:
    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool init(const GlContext& ctx, std::string* error);
    void release();

    void begin();
    // Corners in order around the quad (p0 p1 p2 p3), uv rectangle from the atlas.
    void quad(eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3, float u0, float v0, float u1, float v1,
              const eng::Color& c);
    // A quad with per-corner texture coordinates (cropped fills, turned rects).
    void quad(const eng::Vec3 p[4], const eng::Vec2 uv[4], const eng::Color& c);
    // A triangle (a degenerate quad), for pie fills.
    void triangle(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec2 ua, eng::Vec2 ub, eng::Vec2 uc,
                  const eng::Color& col);
    // Quads from here on are clipped to `clip` (a new draw call when it changes).
    void setClip(const ClipRect& clip);
    std::size_t quadCount() const { return vertices_.size() / 4; }

    // Draws everything gathered with `viewProj` and the atlas bound; counts into `stats`.
    void draw(const eng::Mat4& viewProj, const TextureAtlas& atlas, RenderStats& stats);

private:
    struct Segment {
        std::size_t firstQuad;
        ClipRect clip;
    };
    void ensureIndices(std::size_t quads);

    const GlFunctions* gl_ = nullptr;
    ShaderProgram program_;
    int uViewProj_ = -1, uAtlas_ = -1;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t vboQuads_ = 0, iboQuads_ = 0;
    std::vector<QuadVertex> vertices_;
    std::vector<std::uint32_t> indexScratch_;
    std::vector<Segment> segments_;
};

}  // namespace desk
