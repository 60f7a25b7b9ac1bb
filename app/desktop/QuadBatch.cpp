/*
 * Gathers quads into a CPU array of four vertices each and turns them into indexed triangle draws.
 * init must succeed before draw. begin starts a frame by dropping the previous quads, and setClip
 * governs the quads added after it by recording where a new segment starts. draw sends the
 * vertices in one upload, then walks the segments and issues one call for each that holds quads.
 * The index pattern is the same for each quad, so that buffer is rewritten only when it has to
 * grow.
 */
#include "app/desktop/QuadBatch.h"

#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/RenderStats.h"

namespace desk {

namespace {

const char* kVertex = R"(#version 300 es
in vec3 aPos;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The discard drops fragments whose alpha is under about half an 8-bit step (0.002 × 255 ≈ 0.5).
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = texture(uAtlas, vUv) * vColor;
    if (fragColor.a < 0.002) discard;
}
)";

}  // namespace

QuadBatch::~QuadBatch() { release(); }

bool QuadBatch::init(const GlContext& ctx, std::string* error) {
    gl_ = &ctx.gl();
    // A failed build returns before any buffer exists; the names are still zero, so release skips
    // them.
    if (!program_.build(ctx, "quad batch", kVertex, kFragment, {{0, "aPos"}, {1, "aUv"}, {2, "aColor"}}, error))
        return false;
    uViewProj_ = program_.uniform("uViewProj");
    uAtlas_ = program_.uniform("uAtlas");
    const GlFunctions& gl = *gl_;
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &vbo_);
    gl.GenBuffers(1, &ibo_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array object records this binding, so draw gets the indices by binding vao_
    // alone.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(QuadVertex);
    gl.EnableVertexAttribArray(0);
    // The pointers capture the vbo_ bound above. Offsets follow QuadVertex: position at byte 0, uv
    // at 12, colour at 20, with a stride of 36. A change to that struct must be matched here.
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    gl.BindVertexArray(0);
    vertices_.reserve(4 * 4096);
    segments_.reserve(16);
    ensureIndices(4096);
    return true;
}

void QuadBatch::release() {
    // A null gl_ means init never ran or release already did, so the destructor may follow an
    // explicit release.
    if (!gl_) return;
    if (vao_) gl_->DeleteVertexArrays(1, &vao_);
    if (vbo_) gl_->DeleteBuffers(1, &vbo_);
    if (ibo_) gl_->DeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
    gl_ = nullptr;
}

void QuadBatch::ensureIndices(std::size_t quads) {
    if (quads <= iboQuads_) return;
    // Capacity doubles, from 1024 when nothing exists yet: asking for 4096 first gives 1024, 2048,
    // 4096.
    std::size_t n = iboQuads_ ? iboQuads_ : 1024;
    while (n < quads) n *= 2;
    indexScratch_.resize(n * 6);
    for (std::size_t q = 0; q < n; ++q) {
        // Quad q owns vertices 4q to 4q+3, split along its first and third corners: quad 2 becomes
        // 8 9 10 and 8 10 11. Indices are 32-bit because 16 bits would run out at 16384 quads.
        const auto b = static_cast<std::uint32_t>(q * 4);
        std::uint32_t* i = &indexScratch_[q * 6];
        i[0] = b;
        i[1] = b + 1;
        i[2] = b + 2;
        i[3] = b;
        i[4] = b + 2;
        i[5] = b + 3;
    }
    // The vertex array is bound first because an element buffer binding belongs to whichever one
    // is current.
    gl_->BindVertexArray(vao_);
    gl_->BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl_->BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(std::uint32_t)),
                    indexScratch_.data(), GL_STATIC_DRAW);
    gl_->BindVertexArray(0);
    iboQuads_ = n;
}

void QuadBatch::begin() {
    vertices_.clear();
    segments_.clear();
    segments_.push_back({0, ClipRect{}});
}

void QuadBatch::setClip(const ClipRect& clip) {
    if (segments_.empty()) segments_.push_back({0, ClipRect{}});
    if (segments_.back().clip == clip) return;
    // A segment that has no quads yet takes the new clip in place, so several changes in a row
    // leave no empty segments between them.
    if (segments_.back().firstQuad == quadCount())
        segments_.back().clip = clip;
    else
        segments_.push_back({quadCount(), clip});
}

void QuadBatch::quad(eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3, float u0, float v0, float u1, float v1,
                     const eng::Color& c) {
    vertices_.push_back({p0.x, p0.y, p0.z, u0, v0, c.r, c.g, c.b, c.a});
    vertices_.push_back({p1.x, p1.y, p1.z, u1, v0, c.r, c.g, c.b, c.a});
    vertices_.push_back({p2.x, p2.y, p2.z, u1, v1, c.r, c.g, c.b, c.a});
    vertices_.push_back({p3.x, p3.y, p3.z, u0, v1, c.r, c.g, c.b, c.a});
}

void QuadBatch::quad(const eng::Vec3 p[4], const eng::Vec2 uv[4], const eng::Color& c) {
    for (int i = 0; i < 4; ++i) vertices_.push_back({p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
}

void QuadBatch::triangle(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec2 ua, eng::Vec2 ub, eng::Vec2 uc,
                         const eng::Color& col) {
    // Repeating the last corner gives the second triangle no area, and the array stays a multiple
    // of four vertices, which quadCount and the index pattern rely on.
    const eng::Vec3 p[4] = {a, b, c, c};
    const eng::Vec2 uv[4] = {ua, ub, uc, uc};
    quad(p, uv, col);
}

void QuadBatch::draw(const eng::Mat4& viewProj, const TextureAtlas& atlas, RenderStats& stats) {
    const std::size_t quads = quadCount();
    if (quads == 0) return;
    const GlFunctions& gl = *gl_;
    ensureIndices(quads);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex));
    // Growing to twice the need leaves headroom: 5000 quads in a smaller store make room for
    // 10000.
    if (quads > vboQuads_) vboQuads_ = quads * 2;
    // A fresh store each frame (orphaning): the driver need not wait for last frame's draw.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboQuads_ * 4 * sizeof(QuadVertex)), nullptr,
                  GL_STREAM_DRAW);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    program_.use();
    gl.UniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    gl.Uniform1i(uAtlas_, 0);
    atlas.bind(gl);
    for (std::size_t s = 0; s < segments_.size(); ++s) {
        const std::size_t first = segments_[s].firstQuad;
        // A segment ends where the next begins, and the last one at the quad count. It is empty if
        // setClip was called after the final quad.
        const std::size_t last = s + 1 < segments_.size() ? segments_[s + 1].firstQuad : quads;
        if (last <= first) continue;
        const ClipRect& clip = segments_[s].clip;
        if (clip.w >= 0) {
            gl.Enable(GL_SCISSOR_TEST);
            gl.Scissor(clip.x, clip.y, clip.w, clip.h);
        } else {
            gl.Disable(GL_SCISSOR_TEST);
        }
        const auto count = static_cast<GLsizei>((last - first) * 6);
        // With an element buffer bound, the pointer argument is a byte offset: a segment starting
        // at quad 10 begins at 10 × 6 × 4 = 240.
        gl.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(first * 6 * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<std::int64_t>((last - first) * 2);
    }
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindVertexArray(0);
}

}  // namespace desk
