/*
 * Draws one frame of a scene, after init has built the shader programs, the primitive meshes and
 * the instance buffer. drawWorld picks a camera, then walks the object tree to fill lists of mesh
 * instances, blob shadows and labels, whose depths are measured against that camera. The instances
 * go into one shared buffer, and each list is drawn from its own range of it: opaque meshes,
 * shadows, transparent meshes, then labels through the quad batch. The lists are refilled each
 * frame and keep only their capacity. Walking bobs and particles are worked out from the clock
 * while drawing, so the scene objects are only read.
 */
#include "app/desktop/Renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/desktop/SpriteBook.h"
#include "app/desktop/TextCache.h"
#include "app/desktop/TextureAtlas.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/CharacterMover.h"
#include "engine/JoystickMovement.h"
#include "engine/MeshRenderer.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/SpriteLabel.h"
#include "engine/TextLabel.h"
#include "engine/World.h"

namespace desk {

using eng::Color;
using eng::Mat4;
using eng::Quat;
using eng::Vec2;
using eng::Vec3;

namespace {

// ---- shaders ----------------------------------------------------------------------------------

const char* kMeshVertex = R"(#version 300 es
in vec3 aPos;
in vec3 aNormal;
in vec2 aUv;
in vec4 iModel0;
in vec4 iModel1;
in vec4 iModel2;
in vec4 iModel3;
in vec4 iColor;
in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
    mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = m * vec4(aPos, 1.0);
    // Rotation × scale without shear: the inverse transpose is M · S⁻², from the column lengths.
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = w.xyz;
    vUv = aUv;
    vColor = iColor;
    vParams = iParams;
    gl_Position = uViewProj * w;
}
)";

// vParams carries the texture offset in xy and the pattern kind in z; adding 0.5 before truncating
// keeps an interpolated 2.9999 at kind 3. Fog starts 70 units from the camera and stops growing at
// 154, where (154 − 70) / 140 reaches the 0.6 cap. The colour leaves with straight alpha, so the
// transparent pass must multiply it while blending.
const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform vec3 uCamera;
uniform vec3 uFog;
out vec4 fragColor;

const vec3 kSun = vec3(-0.32, 0.84, -0.44);
const vec3 kSky = vec3(0.60, 0.62, 0.66);
const vec3 kGround = vec3(0.36, 0.35, 0.36);

float pattern(int kind, vec2 uv, vec3 world, vec2 offset) {
    if (kind == 1) {          // stripes across the belt
        float s = fract((uv.x + offset.x) * 6.0 + (uv.y + offset.y) * 6.0);
        return s < 0.5 ? 1.0 : 0.72;
    }
    if (kind == 2) {          // checker tiles, one world unit each
        vec2 c = floor(world.xz + offset);
        return mod(c.x + c.y, 2.0) < 0.5 ? 1.0 : 0.86;
    }
    if (kind == 3) {          // water: soft moving ripples
        vec2 p = world.xz * 0.9 + offset * 4.0;
        float r = sin(p.x * 1.7 + sin(p.y * 1.3)) + sin(p.y * 2.1 + sin(p.x * 0.9));
        return 0.97 + 0.045 * r;
    }
    if (kind == 4) {          // grass: a faint speckle
        vec2 c = floor(world.xz * 2.0);
        float h = fract(sin(dot(c, vec2(12.9898, 78.233))) * 43758.5453);
        return 0.95 + 0.08 * h;
    }
    return 1.0;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = normalize(kSun);
    float diffuse = max(dot(n, l), 0.0);
    vec3 ambient = mix(kGround, kSky, 0.5 + 0.5 * n.y);
    vec3 base = vColor.rgb * pattern(int(vParams.z + 0.5), vUv, vWorld, vParams.xy);
    vec3 v = normalize(uCamera - vWorld);
    vec3 h = normalize(l + v);
    float shine = pow(max(dot(n, h), 0.0), 48.0) * 0.08;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.08;
    vec3 lit = base * (ambient + 0.46 * diffuse) + vec3(shine + rim);
    float dist = length(uCamera - vWorld);
    float fog = clamp((dist - 70.0) / 140.0, 0.0, 0.6);
    fragColor = vec4(mix(lit, uFog, fog), vColor.a);
}
)";

// The uv is remapped from 0..1 to −1..1, so its length in the fragment shader is the distance from
// the blob's centre, with 1 at the middle of each side.
const char* kShadowVertex = R"(#version 300 es
in vec3 aPos;
in vec2 aUv;
in vec4 iModel0;
in vec4 iModel1;
in vec4 iModel2;
in vec4 iModel3;
in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vUv;
out float vAlpha;
void main() {
    mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
    vUv = aUv * 2.0 - 1.0;
    vAlpha = iColor.a;
    gl_Position = uViewProj * (m * vec4(aPos, 1.0));
}
)";

// Full strength holds out to 0.2 of the radius and fades to nothing at 1, so the quad's corners
// stay empty. The colour is already multiplied by its alpha, which the shadow pass's blend
// function expects.
const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in float vAlpha;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a = vAlpha * (1.0 - smoothstep(0.2, 1.0, r));
    if (a < 0.003) discard;
    fragColor = vec4(0.05, 0.08, 0.16, 1.0) * a;
}
)";

// Instances are bucketed by the value of eng::Primitive, and the bucket's index later picks the
// mesh, so both enums must list the shapes in the same order.
static_assert(static_cast<int>(eng::Primitive::Box) == static_cast<int>(Primitive::Box) &&
                  static_cast<int>(eng::Primitive::Plane) == static_cast<int>(Primitive::Plane),
              "the scene's primitives index the front end's meshes");

// Attribute slots shared by every mesh layout.
enum : unsigned { kPos = 0, kNormal = 1, kUv = 2, kModel = 3, kColor = 7, kParams = 8 };

constexpr float kShadowLift = 0.03f;   // world units above the ground, against z-fighting
constexpr float kLabelPull = 0.6f;     // world units toward the camera, so labels clear their pads

// Whether `name` holds `word` (lower case), whatever the case of its letters.
bool nameHas(const std::string& name, const char* word) {
    const std::size_t n = std::strlen(word);
    // Adding n on the left, rather than subtracting it from the unsigned size, keeps a name
    // shorter than the word from wrapping round. The cast below is needed because tolower is
    // undefined for negative char values.
    for (std::size_t i = 0; i + n <= name.size(); ++i) {
        std::size_t k = 0;
        while (k < n && std::tolower(static_cast<unsigned char>(name[i + k])) == word[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

int patternOf(const std::string& texture) {
    const auto has = [&](const char* word) { return nameHas(texture, word); };
    // The numbers are the kinds that pattern() tests in the mesh fragment shader, so both must
    // change together. The first match wins: "PoolTiles" gives 2, since "tile" is tested before
    // "pool".
    if (has("stripe") || has("conveyor") || has("belt")) return 1;
    if (has("checker") || has("tile")) return 2;
    if (has("water") || has("pool") || has("wave")) return 3;
    if (has("grass") || has("ground")) return 4;
    return 0;
}

// True when an animator's parameters say its character walks.
bool animatorWalks(const eng::Animator& a) {
    // Names are matched by substring, so an "IsRunning" flag that is on counts through "run". The
    // floats below need more than 0.1, so a speed that has almost settled to zero reads as
    // standing.
    for (const auto& [name, on] : a.bools())
        if (on && (nameHas(name, "walk") || nameHas(name, "run") || nameHas(name, "move"))) return true;
    for (const auto& [name, v] : a.floats())
        if (v > 0.1f && (nameHas(name, "speed") || nameHas(name, "velocity"))) return true;
    return false;
}

// glm stores matrices by column, so the sixteen floats fall into iModel0 to iModel3 as four
// columns.
void writeMatrix(float out[16], const Mat4& m) { std::memcpy(out, glm::value_ptr(m), sizeof(float) * 16); }

Mat4 modelOf(Vec3 position, Quat rotation, Vec3 scale) {
    // Scale applies first, then rotation, then translation, so scaling follows the mesh's own
    // axes.
    return glm::scale(glm::translate(Mat4(1), position) * glm::mat4_cast(rotation), scale);
}

// A small deterministic hash for particle directions (never the game's random source).
float hash01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // The low 24 bits fit a float exactly, so the result spans 0 to 1 with both ends possible.
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Horizontal extent of a primitive of local scale 1, in local units (x, z), and its height.
Vec3 primitiveExtent(eng::Primitive p) {
    switch (p) {
        case eng::Primitive::Cylinder:
        case eng::Primitive::Capsule: return {1, 2, 1};
        case eng::Primitive::Plane: return {1, 0, 1};
        // The torus is as tall as its tube is thick: twice the 0.15 tube radius.
        case eng::Primitive::Torus: return {1, 0.3f, 1};
        default: return {1, 1, 1};
    }
}

const eng::Camera* findCamera(const eng::Object& o) {
    // An inactive object hides its whole subtree. Otherwise its own components are tried before
    // its children, depth first, and the first enabled camera found wins.
    if (!o.activeInHierarchy()) return nullptr;
    for (const auto& c : o.components())
        if (auto* cam = dynamic_cast<const eng::Camera*>(c.get()); cam && cam->enabled()) return cam;
    for (const eng::Object* ch : o.children())
        if (const eng::Camera* cam = findCamera(*ch)) return cam;
    return nullptr;
}

}  // namespace

// ---- set-up -----------------------------------------------------------------------------------

Renderer::Renderer(const GlContext& ctx, TextureAtlas& atlas, TextCache& text, SpriteBook& sprites)
    : ctx_(&ctx), gl_(&ctx.gl()), atlas_(&atlas), text_(&text), sprites_(&sprites) {}

Renderer::~Renderer() {
    // Names that are still zero are skipped, so this also cleans up after an init that stopped
    // partway. The GL context must still be current.
    const GlFunctions& gl = *gl_;
    for (Mesh& m : meshes_) {
        if (m.vao) gl.DeleteVertexArrays(1, &m.vao);
        if (m.vbo) gl.DeleteBuffers(1, &m.vbo);
        if (m.ibo) gl.DeleteBuffers(1, &m.ibo);
    }
    if (instanceVbo_) gl.DeleteBuffers(1, &instanceVbo_);
    labels_.release();
}

bool Renderer::init(std::string* error) {
    const GlFunctions& gl = *gl_;
    if (!meshProgram_.build(*ctx_, "mesh", kMeshVertex, kMeshFragment,
                            {{kPos, "aPos"},
                             {kNormal, "aNormal"},
                             {kUv, "aUv"},
                             {kModel, "iModel0"},
                             {kModel + 1, "iModel1"},
                             {kModel + 2, "iModel2"},
                             {kModel + 3, "iModel3"},
                             {kColor, "iColor"},
                             {kParams, "iParams"}},
                            error))
        return false;
    // The shadow program uses the same slot numbers as the mesh program, which lets both draw from
    // the same vertex arrays. It has no normal or params input.
    if (!shadowProgram_.build(*ctx_, "shadow", kShadowVertex, kShadowFragment,
                              {{kPos, "aPos"},
                               {kUv, "aUv"},
                               {kModel, "iModel0"},
                               {kModel + 1, "iModel1"},
                               {kModel + 2, "iModel2"},
                               {kModel + 3, "iModel3"},
                               {kColor, "iColor"}},
                              error))
        return false;
    uMeshViewProj_ = meshProgram_.uniform("uViewProj");
    uMeshCamera_ = meshProgram_.uniform("uCamera");
    uMeshFog_ = meshProgram_.uniform("uFog");
    uShadowViewProj_ = shadowProgram_.uniform("uViewProj");
    if (!labels_.init(*ctx_, error)) return false;

    gl.GenBuffers(1, &instanceVbo_);
    instanceCapacity_ = 1024;
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);

    // Each primitive gets its own vertex array, including the Quad that only the shadows use here.
    for (int i = 0; i < static_cast<int>(Primitive::Count); ++i) {
        const MeshData data = PrimitiveGeometry::build(static_cast<Primitive>(i));
        Mesh& m = meshes_[static_cast<std::size_t>(i)];
        gl.GenVertexArrays(1, &m.vao);
        gl.GenBuffers(1, &m.vbo);
        gl.GenBuffers(1, &m.ibo);
        gl.BindVertexArray(m.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                      data.vertices.data(), GL_STATIC_DRAW);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        // Indices are 16-bit, so one mesh can address at most 65536 vertices; drawInstances must
        // name the same index type.
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                      data.indices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(MeshVertex);
        gl.EnableVertexAttribArray(kPos);
        gl.VertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        gl.EnableVertexAttribArray(kNormal);
        gl.VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        gl.EnableVertexAttribArray(kUv);
        gl.VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        // Slots 3 to 8 hold the four matrix columns, the colour and the params, and a divisor of 1
        // advances them once per instance. Their pointers are left to drawInstances, since the
        // offset depends on the range being drawn.
        for (unsigned a = kModel; a <= kParams; ++a) {
            gl.EnableVertexAttribArray(a);
            gl.VertexAttribDivisor(a, 1);
        }
        gl.BindVertexArray(0);
        m.indexCount = static_cast<int>(data.indices.size());
    }
    for (auto& v : opaque_) v.reserve(256);
    for (auto& v : transparent_) v.reserve(64);
    shadows_.reserve(256);
    upload_.reserve(2048);
    labelList_.reserve(256);
    return true;
}

// ---- gather -----------------------------------------------------------------------------------

void Renderer::setupCamera(int width, int height) {
    CameraView& c = camera_;
    // A window of zero height would divide by zero, so it gets a square aspect.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
    float nearPlane = 0.3f, farPlane = 1000.f;
    // drawWorld sets sceneCamera_ and cameraPose_ together before this runs; the pose is read only
    // when a camera was found.
    if (const auto* cam = static_cast<const eng::Camera*>(sceneCamera_)) {
        c.position = cameraPose_.position;
        c.forward = cameraPose_.rotation * eng::kForward;
        c.up = cameraPose_.rotation * eng::kUp;
        c.right = cameraPose_.rotation * eng::kRight;
        c.clearColor = cam->clearColor;
        // The projection divides by the tangent of half this angle, which is zero at 0 degrees and
        // grows without bound towards 180.
        c.fieldOfView = std::clamp(cam->fieldOfView, 1.f, 170.f);
        // Near is kept above zero and far at least 0.1 beyond it, so the depth range cannot
        // collapse: near 0 and far 0 become 0.01 and 0.11.
        nearPlane = std::max(0.01f, cam->nearPlane);
        farPlane = std::max(nearPlane + 0.1f, cam->farPlane);
        c.fromScene = true;
    } else {
        // No camera in the scene: look at the origin from behind and above, as a level camera does.
        c.position = Vec3(0, 14, -14);
        c.forward = glm::normalize(Vec3(0, -1, 1));
        c.right = Vec3(1, 0, 0);
        // The order matters: forward × right gives (0, 0.71, 0.71), while the reverse would point
        // down.
        c.up = glm::cross(c.forward, c.right);
        c.clearColor = Color{0.53f, 0.78f, 0.92f, 1};
        c.fieldOfView = 60;
        c.fromScene = false;
    }
    // The scene's space is left-handed (+X right, +Y up, +Z forward); eye space looks down −Z.
    Mat4 v(1);
    // glm indexes by column, then row, so the rows built here are right, up and minus forward. A
    // point 5 units ahead gets eye z −5. These axes mirror the scene, which is why drawWorld
    // treats clockwise faces as front.
    v[0][0] = c.right.x;
    v[1][0] = c.right.y;
    v[2][0] = c.right.z;
    v[0][1] = c.up.x;
    v[1][1] = c.up.y;
    v[2][1] = c.up.z;
    v[0][2] = -c.forward.x;
    v[1][2] = -c.forward.y;
    v[2][2] = -c.forward.z;
    // Moves the camera to the origin along each axis. The third term is positive because its row
    // is already negated.
    v[3][0] = -glm::dot(c.right, c.position);
    v[3][1] = -glm::dot(c.up, c.position);
    v[3][2] = glm::dot(c.forward, c.position);
    c.view = v;
    c.projection = glm::perspective(glm::radians(c.fieldOfView), aspect, nearPlane, farPlane);
    c.viewProjection = c.projection * c.view;
}

void Renderer::gather(const eng::World& world, double seconds) {
    for (auto& v : opaque_) v.clear();
    for (auto& v : transparent_) v.clear();
    shadows_.clear();
    labelList_.clear();
    // order_ numbers labels and transparent meshes in visiting order, which settles equal depths
    // when they are sorted.
    order_ = 0;
    const Pose root;
    for (const eng::Object* r : world.roots()) visit(*r, root, seconds, false);
}

void Renderer::visit(const eng::Object& o, const Pose& parent, double seconds, bool underCharacter) {
    if (!o.activeInHierarchy()) return;
    Pose p;
    // The parent scales the local offset, then rotates it, then adds its position: with no
    // rotation, a parent at x 10 with scale 2 puts a child at local x 3 at x 16.
    p.position = parent.rotation * (parent.scale * o.localPosition()) + parent.position;
    p.rotation = parent.rotation * o.localRotation();
    // Scales multiply per axis and are kept apart from the rotation, so no shear arises; the
    // normal calculation in the mesh vertex shader depends on that.
    p.scale = parent.scale * o.localScale();

    // Characters: one blob for the whole figure, and a bob while walking.
    bool character = false, walking = false;
    // The first pass only classifies the object, because the figure's bob must be in the pose
    // before the second pass emits anything with it.
    for (const auto& c : o.components()) {
        const eng::Component* comp = c.get();
        if (auto* a = dynamic_cast<const eng::Animator*>(comp)) {
            walking = walking || (a->isActiveAndEnabled() && animatorWalks(*a));
        } else if (auto* jm = dynamic_cast<const eng::JoystickMovement*>(comp)) {
            character = true;
            walking = walking || jm->isMoving();
        } else if (auto* agent = dynamic_cast<const eng::NavAgent*>(comp)) {
            character = true;
            walking = walking || (agent->isActiveAndEnabled() && glm::length(agent->velocity()) > 0.2f);
        } else if (dynamic_cast<const eng::CharacterMover*>(comp)) {
            character = true;
        }
    }
    // The blob is placed before the hop changes the pose. An object inside another character adds
    // none, so nested parts do not stack shadows. Scales under 1 still get a radius of 0.8.
    if (character && !underCharacter) {
        const float r = 0.8f * std::max(1.0f, std::max(std::abs(p.scale.x), std::abs(p.scale.z)));
        addShadow(Vec3(p.position.x, 0, p.position.z), r, 0.55f);
    }
    if (walking) {
        // Two hops per stride at about 2.2 strides a second; each figure keeps its own phase.
        const double phase = seconds * 2.2 * 2 * 3.14159265 + static_cast<double>(o.id() % 97) * 0.37;
        const float hop = static_cast<float>(std::abs(std::sin(phase)));
        p.position += Vec3(0, 0.09f * hop * std::abs(p.scale.y), 0);
        // Squash is strongest on landing: at hop 0 the figure is 5% shorter and 3% wider, and at
        // hop 1 it has its normal shape.
        p.scale *= Vec3(1 + 0.03f * (1 - hop), 1 - 0.05f * (1 - hop), 1 + 0.03f * (1 - hop));
    }
    const bool inFigure = underCharacter || character;

    // The second pass emits with the bobbed pose. Labels keep a pointer to their component, which
    // is enough because emitLabels reads the list within the same drawWorld call.
    for (const auto& c : o.components()) {
        const eng::Component* comp = c.get();
        if (auto* mr = dynamic_cast<const eng::MeshRenderer*>(comp)) {
            if (mr->shown()) addMesh(*mr, p, inFigure);
        } else if (auto* tl = dynamic_cast<const eng::TextLabel*>(comp)) {
            // Depth is measured along the camera's forward axis rather than as straight distance,
            // so labels side by side on a plane facing the camera tie and fall back to visiting
            // order.
            if (tl->isActiveAndEnabled() && !tl->text.empty())
                labelList_.push_back({glm::dot(p.position - camera_.position, camera_.forward), order_++, tl, p, true});
        } else if (auto* sl = dynamic_cast<const eng::SpriteLabel*>(comp)) {
            if (sl->isActiveAndEnabled() && sl->color.a > 0)
                labelList_.push_back({glm::dot(p.position - camera_.position, camera_.forward), order_++, sl, p, false});
        } else if (auto* fx = dynamic_cast<const eng::ParticleEffect*>(comp)) {
            if (fx->isActiveAndEnabled() && fx->isPlaying()) addParticles(*fx, p);
        }
    }
    // Children inherit the bobbed pose, so a walking figure's parts and labels move with it.
    for (const eng::Object* ch : o.children()) visit(*ch, p, seconds, inFigure);
}

void Renderer::addMesh(const eng::MeshRenderer& mr, const Pose& p, bool underCharacter) {
    const eng::Primitive prim = mr.primitive();
    const auto slot = static_cast<std::size_t>(prim);
    Instance in;
    writeMatrix(in.model, modelOf(p.position, p.rotation, p.scale));
    in.color[0] = mr.color.r;
    in.color[1] = mr.color.g;
    in.color[2] = mr.color.b;
    in.color[3] = std::clamp(mr.color.a, 0.f, 1.f);
    in.params[0] = mr.textureOffset.x;
    in.params[1] = mr.textureOffset.y;
    in.params[2] = static_cast<float>(patternOf(mr.texture));
    in.params[3] = 0;
    // An invisible mesh leaves here, before the shadow code, so it casts no blob either.
    if (in.color[3] <= 0.001f) return;
    // Alpha this close to 1 is treated as opaque, so a tiny rounding loss does not move a mesh
    // into the sorted pass that writes no depth.
    if (in.color[3] < 0.999f) {
        const float depth = glm::dot(p.position - camera_.position, camera_.forward);
        transparent_[slot].push_back({depth, order_++, in});
    } else {
        opaque_[slot].push_back(in);
    }

    // Parts of a character are skipped because visit has already placed one blob for the whole
    // figure.
    if (!mr.castShadow || underCharacter) return;
    // The absolute value keeps mirrored scales from giving negative sizes. Rotation is not
    // considered, so the extent is that of the unturned shape.
    const Vec3 ext = primitiveExtent(prim) * glm::abs(p.scale);
    const float footprint = std::max(ext.x, ext.z);
    // Blobs are for small items: wide meshes, those taller than 2.5 units and flat planes get
    // none.
    if (footprint > kItemFootprint || ext.y > 2.5f || prim == eng::Primitive::Plane) return;
    const float bottom = p.position.y - 0.5f * ext.y;
    // The ground is taken as y 0, and a blob fades out as the item's underside rises to 4 units. A
    // unit box centred at y 2 has its bottom at 1.5, giving fade 0.625, alpha about 0.28 and
    // radius about 0.75.
    const float fade = std::clamp(1.f - bottom / 4.f, 0.f, 1.f);
    if (fade <= 0) return;
    addShadow(Vec3(p.position.x, 0, p.position.z), 0.65f * footprint * (1 + 0.1f * std::max(0.f, bottom)), 0.45f * fade);
}

void Renderer::addShadow(Vec3 at, float radius, float alpha) {
    Instance in;
    // The quad faces +Z; lay it flat, facing up.
    const Quat flat = glm::angleAxis(glm::radians(-90.f), Vec3(1, 0, 0));
    // The quad is one unit wide, so scaling it by twice the radius makes the fade end exactly at
    // that radius.
    writeMatrix(in.model, modelOf(at + Vec3(0, kShadowLift, 0), flat, Vec3(2 * radius, 2 * radius, 1)));
    in.color[0] = in.color[1] = in.color[2] = 0;
    in.color[3] = alpha;
    in.params[0] = in.params[1] = in.params[2] = in.params[3] = 0;
    shadows_.push_back(in);
}

void Renderer::addParticles(const eng::ParticleEffect& fx, const Pose& p) {
    // The lower bound keeps the divisions and the fmod below away from zero.
    const float duration = std::max(0.05f, fx.duration);
    const int count = std::clamp(fx.count, 0, 400);
    // No particle state is stored: each position follows from the seed, the index and the elapsed
    // time. A play therefore looks the same on each redraw, while a new play count changes the
    // seed.
    const std::uint32_t seed = static_cast<std::uint32_t>(fx.object().id() * 7919u + static_cast<std::uint32_t>(fx.playCount()) * 104729u);
    static const Color kConfetti[6] = {{1, 0.3f, 0.35f, 1}, {1, 0.8f, 0.2f, 1}, {0.3f, 0.8f, 1, 1},
                                       {0.45f, 0.9f, 0.4f, 1}, {0.85f, 0.45f, 1, 1}, {1, 0.55f, 0.2f, 1}};
    // A colour left almost white is taken as a request for the mixed palette; other colours are
    // used with a slight variation in shade.
    const bool white = fx.color.r > 0.97f && fx.color.g > 0.97f && fx.color.b > 0.97f;
    for (int i = 0; i < count; ++i) {
        // Unsigned wrap-around is intended here. Each later property mixes k with a different
        // constant, so a bit's direction, speed and spin do not follow one another.
        const std::uint32_t k = seed + static_cast<std::uint32_t>(i) * 2654435761u;
        // In a loop the index shifts the time: with duration 2 and four bits the offsets are 0,
        // 0.5, 1 and 1.5 seconds. Without looping, the bits all start together and vanish once the
        // duration has passed.
        float t = fx.elapsed();
        // A looping effect emits continuously: each bit starts at its own moment of the loop.
        if (fx.loop) t = std::fmod(t + duration * static_cast<float>(i) / static_cast<float>(std::max(1, count)), duration);
        if (t > duration) continue;
        const float az = hash01(k) * 6.2831853f, up = 0.35f + 0.65f * hash01(k ^ 0x9e3779b9u);
        const float sp = fx.speed * (0.55f + 0.45f * hash01(k ^ 0x85ebca6bu));
        // The horizontal part is scaled by √(1 − up²), so the direction has unit length; up is at
        // least 0.35, so bits start out rising.
        const Vec3 dir(std::cos(az) * std::sqrt(1 - up * up), up, std::sin(az) * std::sqrt(1 - up * up));
        // The −4.5 t² term is a constant downward pull of 9 units per second squared.
        const Vec3 pos = p.position + dir * sp * t + Vec3(0, -4.5f * t * t, 0);
        const float life = 1 - t / duration;
        // The square root keeps bits large for most of their life: with a quarter of it left they
        // are still half size.
        const float s = fx.size * std::sqrt(std::max(0.f, life)) * std::abs(p.scale.x);
        if (s <= 0.001f) continue;
        // The axis cannot be a zero vector, because the upward part of dir is at least 0.35 and
        // the added offset leaves it alone.
        const Quat spin = glm::angleAxis(t * 9.f + hash01(k ^ 0xc2b2ae35u) * 6.f, glm::normalize(dir + Vec3(0.3f, 0, 0.2f)));
        Color c = white ? kConfetti[i % 6] : fx.color;
        if (!white) {
            const float shade = 0.85f + 0.3f * hash01(k ^ 0x27d4eb2fu);
            c.r *= shade;
            c.g *= shade;
            c.b *= shade;
        }
        Instance in;
        writeMatrix(in.model, modelOf(pos, spin, Vec3(s, s * 0.35f, s)));
        in.color[0] = c.r;
        in.color[1] = c.g;
        in.color[2] = c.b;
        in.color[3] = 1;
        in.params[0] = in.params[1] = in.params[2] = in.params[3] = 0;
        // Bits join the opaque boxes and so share their single draw call; they also count as mesh
        // instances in the statistics.
        opaque_[static_cast<std::size_t>(Primitive::Box)].push_back(in);
    }
}

// ---- labels -----------------------------------------------------------------------------------

void Renderer::emitLabels() {
    labels_.begin();
    // Far to near, so that nearer labels blend over farther ones; ties keep scene order.
    std::sort(labelList_.begin(), labelList_.end(), [](const Label& a, const Label& b) {
        // std::sort does not keep the order of equal elements, so the visiting number has to
        // decide ties.
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    for (const Label& l : labelList_) {
        // The flag set in visit must match the component's real type, since these static casts are
        // not checked.
        if (l.text)
            emitText(*static_cast<const eng::TextLabel*>(l.component), l.pose);
        else
            emitSprite(*static_cast<const eng::SpriteLabel*>(l.component), l.pose);
    }
}

void Renderer::emitText(const eng::TextLabel& t, const Pose& p) {
    Vec3 right, up;
    if (t.billboard) {
        // Billboards take the camera's axes and only the size of the scale, so a mirrored parent
        // does not turn the text backwards. Fixed labels keep the sign.
        right = camera_.right * std::abs(p.scale.x);
        up = camera_.up * std::abs(p.scale.y);
    } else {
        right = p.rotation * Vec3(p.scale.x, 0, 0);
        up = p.rotation * Vec3(0, p.scale.y, 0);
    }
    TextBox box;
    box.face = FontFace::Bold;
    box.size = std::max(0.0f, t.fontSize);
    box.alignX = 0;
    box.alignY = 0;
    if (box.size <= 0) return;
    const int lines = text_->lineCount(t.text, box);
    // The height follows from the line count, which centres the block on the label: three lines of
    // size 2 make 6 units, starting 3 above the centre.
    box.height = box.size * static_cast<float>(lines);
    const Vec3 centre = p.position - camera_.forward * kLabelPull;
    // Layout works in a box whose x runs right from its centre and y down from its top.
    const Vec3 topLeft = centre + up * (0.5f * box.height);
    auto place = [&](float x, float y) { return topLeft + right * x - up * y; };
    auto emit = [&](const Color& c, Vec2 shift) {
        text_->layout(t.text, box, [&](const PlacedGlyph& g) {
            // Layout y grows downwards, so y1 is a glyph's lower edge. The corners therefore start
            // at the bottom left, and v1 is passed first to pair with that edge.
            const float x0 = g.x0 + shift.x, x1 = g.x1 + shift.x, y0 = g.y0 + shift.y, y1 = g.y1 + shift.y;
            labels_.quad(place(x0, y1), place(x1, y1), place(x1, y0), place(x0, y0), g.rect->u0, g.rect->v1,
                         g.rect->u1, g.rect->v0, c);
        });
    };
    // The outline is eight copies of the text, shifted in 45-degree steps by a width relative to
    // the font size. They enter the batch before the fill, which then blends on top; an outlined
    // glyph costs nine quads.
    if (t.outlineWidth > 0 && t.outlineColor.a > 0) {
        const float w = t.outlineWidth * box.size;
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 0.785398f;
            emit(t.outlineColor, Vec2(std::cos(a), std::sin(a)) * w);
        }
    }
    emit(t.color, Vec2(0));
}

void Renderer::emitSprite(const eng::SpriteLabel& s, const Pose& p) {
    Vec3 right, up;
    if (s.billboard) {
        right = camera_.right * std::abs(p.scale.x) * s.size.x;
        up = camera_.up * std::abs(p.scale.y) * s.size.y;
    } else {
        right = p.rotation * Vec3(p.scale.x * s.size.x, 0, 0);
        up = p.rotation * Vec3(0, p.scale.y * s.size.y, 0);
    }
    const AtlasRect& r = s.sprite.empty() ? atlas_->white() : sprites_->sprite(s.sprite);
    const Vec3 c = p.position - camera_.forward * kLabelPull;
    const float fill = std::clamp(s.fillAmount, 0.f, 1.f);
    // Corners in the picture's own 0..1 square, y up.
    auto at = [&](float x, float y) { return c + right * (x - 0.5f) + up * (y - 0.5f); };
    // Vertices and texture coordinates are derived from the same 0..1 point, so a partial fill
    // crops the picture instead of squeezing it: a horizontal fill of 0.25 shows its left quarter
    // at the usual scale. v runs from v1 at the bottom to v0 at the top.
    auto uv = [&](float x, float y) { return Vec2(r.u0 + (r.u1 - r.u0) * x, r.v1 + (r.v0 - r.v1) * y); };
    float x1 = 1, y1 = 1;
    switch (s.fillMethod) {
        case eng::FillMethod::Horizontal: x1 = fill; break;
        case eng::FillMethod::Vertical: y1 = fill; break;
        case eng::FillMethod::Radial: {
            if (fill <= 0) return;
            // A full turn uses 32 triangles, a half fill 16, and a sliver of 0.01 still gets one.
            const int steps = std::max(1, static_cast<int>(std::ceil(fill * 32)));
            for (int i = 0; i < steps; ++i) {
                // Clockwise from the top, out to the square's edge.
                auto edge = [](float t) {
                    const float a = 1.5707963f - t * 6.2831853f;
                    Vec2 d(std::cos(a), std::sin(a));
                    // Dividing by the larger component pushes the point from the circle out to the
                    // square: at 45 degrees (0.71, 0.71) becomes (1, 1), the corner. A full fill
                    // meets a corner exactly at step 4 of 32, so its outline stays square.
                    d /= std::max(std::abs(d.x), std::abs(d.y));
                    return Vec2(0.5f) + 0.5f * d;
                };
                const Vec2 e0 = edge(fill * static_cast<float>(i) / static_cast<float>(steps));
                const Vec2 e1 = edge(fill * static_cast<float>(i + 1) / static_cast<float>(steps));
                labels_.triangle(at(0.5f, 0.5f), at(e0.x, e0.y), at(e1.x, e1.y), uv(0.5f, 0.5f), uv(e0.x, e0.y),
                                 uv(e1.x, e1.y), s.color);
            }
            return;
        }
        case eng::FillMethod::None: break;
    }
    if (x1 <= 0 || y1 <= 0) return;
    const Vec3 pts[4] = {at(0, 0), at(x1, 0), at(x1, y1), at(0, y1)};
    const Vec2 uvs[4] = {uv(0, 0), uv(x1, 0), uv(x1, y1), uv(0, y1)};
    labels_.quad(pts, uvs, s.color);
}

// ---- draw -------------------------------------------------------------------------------------

void Renderer::drawInstances(int first, int count, Primitive prim, RenderStats& stats) {
    if (count <= 0) return;
    const GlFunctions& gl = *gl_;
    const Mesh& m = meshes_[static_cast<std::size_t>(prim)];
    gl.BindVertexArray(m.vao);
    // Attribute pointers capture the array buffer bound when they are set, so the instance buffer
    // must be bound before the calls below.
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = sizeof(Instance);
    // OpenGL ES 3.0 has no base instance for draws, so the range's start is built into the
    // attribute pointers instead.
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(Instance);
    // The offsets mirror Instance: the matrix columns at bytes 0, 16, 32 and 48, the colour at 64
    // and the params at 80. The struct and these numbers must change together.
    for (unsigned i = 0; i < 4; ++i)
        gl.VertexAttribPointer(kModel + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * 16));
    gl.VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 64));
    gl.VertexAttribPointer(kParams, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 80));
    gl.DrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
    ++stats.drawCalls;
    stats.triangles += static_cast<std::int64_t>(m.indexCount / 3) * count;
}

void Renderer::drawWorld(const eng::World& world, double seconds, int width, int height, RenderStats& stats) {
    const GlFunctions& gl = *gl_;

    // The camera first: transparent meshes and labels sort by their depth in its view.
    sceneCamera_ = nullptr;
    // Roots are searched in order and the first camera found is kept; with none, sceneCamera_
    // stays null and setupCamera uses its fixed view.
    for (const eng::Object* r : world.roots())
        if (const eng::Camera* cam = findCamera(*r)) {
            sceneCamera_ = cam;
            const eng::Object& co = cam->object();
            // The pose comes from the object itself and not from visit, so a camera carried by a
            // walking figure does not shake with the hop.
            cameraPose_.position = co.position();
            cameraPose_.rotation = co.rotation();
            break;
        }
    setupCamera(width, height);
    gather(world, seconds);
    emitLabels();
    atlas_->upload(gl);  // glyphs and sprites the labels just asked for

    // One buffer for every instance of the frame: opaque buckets, transparent buckets, shadows.
    upload_.clear();
    int opaqueFirst[static_cast<int>(Primitive::Count)], transparentFirst[static_cast<int>(Primitive::Count)];
    for (std::size_t i = 0; i < opaque_.size(); ++i) {
        // Remembers where each bucket starts: three boxes and two cylinders give starts of 0, 3
        // and 5 for the first three primitives.
        opaqueFirst[i] = static_cast<int>(upload_.size());
        upload_.insert(upload_.end(), opaque_[i].begin(), opaque_[i].end());
        stats.meshInstances += static_cast<int>(opaque_[i].size());
    }
    for (std::size_t i = 0; i < transparent_.size(); ++i) {
        auto& list = transparent_[i];
        // One instanced call draws its instances in buffer order, so each list must be sorted far
        // to near before it is copied.
        std::sort(list.begin(), list.end(), [](const Sorted& a, const Sorted& b) {
            return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
        });
        transparentFirst[i] = static_cast<int>(upload_.size());
        for (const Sorted& s : list) upload_.push_back(s.instance);
        stats.meshInstances += static_cast<int>(list.size());
    }
    const int shadowFirst = static_cast<int>(upload_.size());
    upload_.insert(upload_.end(), shadows_.begin(), shadows_.end());
    stats.shadows += static_cast<int>(shadows_.size());

    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Capacity doubles and does not shrink, so 1500 instances in a store for 1024 raise it to
    // 2048.
    if (upload_.size() > instanceCapacity_) {
        while (instanceCapacity_ < upload_.size()) instanceCapacity_ *= 2;
    }
    // Respecifying the store, even at the same size, gives the driver fresh memory, so it need not
    // wait for draws still reading the old contents.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    if (!upload_.empty())
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data());

    gl.Viewport(0, 0, width, height);
    const Color& cc = camera_.clearColor;
    gl.ClearColor(cc.r, cc.g, cc.b, 1);
    // glClear respects the depth mask, so writing must be on here or the old depth would survive.
    gl.DepthMask(GL_TRUE);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    // The mirrored view of a left-handed scene turns the meshes' counter-clockwise faces clockwise.
    gl.FrontFace(GL_CW);
    gl.Disable(GL_BLEND);

    meshProgram_.use();
    gl.UniformMatrix4fv(uMeshViewProj_, 1, GL_FALSE, glm::value_ptr(camera_.viewProjection));
    gl.Uniform3f(uMeshCamera_, camera_.position.x, camera_.position.y, camera_.position.z);
    // Fog takes the clear colour, so distant meshes fade towards the background.
    gl.Uniform3f(uMeshFog_, cc.r, cc.g, cc.b);
    for (std::size_t i = 0; i < opaque_.size(); ++i)
        drawInstances(opaqueFirst[i], static_cast<int>(opaque_[i].size()), static_cast<Primitive>(i), stats);

    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // From here on the depth test still hides what lies behind opaque meshes, but blended surfaces
    // no longer write depth and so cannot cut one another out.
    gl.DepthMask(GL_FALSE);
    if (!shadows_.empty()) {
        shadowProgram_.use();
        gl.UniformMatrix4fv(uShadowViewProj_, 1, GL_FALSE, glm::value_ptr(camera_.viewProjection));
        // The negative offset pulls the blobs slightly nearer in depth, in addition to
        // kShadowLift, so they win against the ground they lie on.
        gl.Enable(GL_POLYGON_OFFSET_FILL);
        gl.PolygonOffset(-1, -2);
        // With culling off, the quad laid flat shows whichever way its winding comes out.
        gl.Disable(GL_CULL_FACE);
        drawInstances(shadowFirst, static_cast<int>(shadows_.size()), Primitive::Quad, stats);
        gl.Disable(GL_POLYGON_OFFSET_FILL);
        gl.Enable(GL_CULL_FACE);
    }

    bool anyTransparent = false;
    for (auto& t : transparent_) anyTransparent = anyTransparent || !t.empty();
    if (anyTransparent) {
        // Mesh colours have straight alpha, unlike the shadows and labels, so the source must be
        // multiplied in the blend.
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The shadow pass may have switched programs. The camera and fog uniforms need no second
        // upload, because a program keeps its values.
        meshProgram_.use();
        for (std::size_t i = 0; i < transparent_.size(); ++i)
            drawInstances(transparentFirst[i], static_cast<int>(transparent_[i].size()), static_cast<Primitive>(i), stats);
    }

    // Labels come out premultiplied, so the blend function goes back. Culling goes off because
    // turned or mirrored labels, and the clockwise triangles of radial fills, would otherwise
    // disappear.
    gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.Disable(GL_CULL_FACE);
    stats.labelQuads += static_cast<int>(labels_.quadCount());
    labels_.draw(camera_.viewProjection, *atlas_, stats);
    // Leaves depth writes on, the depth test off and the usual counter-clockwise front for
    // whatever draws next; blending stays enabled in its premultiplied form.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_DEPTH_TEST);
    gl.FrontFace(GL_CCW);
    gl.BindVertexArray(0);
}

}  // namespace desk
