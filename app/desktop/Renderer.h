#pragma once
// Renderer: draws the world of a scene: primitive meshes (lit, instanced: one draw call per
// primitive kind, however many objects), soft blob shadows under characters and items, particle
// bits, and world-space labels and sprites turned toward the camera.
//
// Sections of a frame: gather (one walk over the active objects in scene order) · upload (one
// buffer for every instance) · opaque meshes · shadows · transparent meshes · labels.
//
// The renderer reads the scene and never writes it. What it shows beyond the fields:
//   - an object with an Animator whose walking parameter is on (a bool named like "walk", "run"
//     or "move", a float named like "speed" above 0.1) bobs and squashes as it goes; so does an
//     object whose JoystickMovement is moving or whose NavAgent walks;
//   - characters (objects with a CharacterMover, JoystickMovement or NavAgent) get one blob shadow
//     each; other shadow-casting meshes get one when their footprint is at most kItemFootprint
//     units across (boxes, floats, notes), fading with their height above the ground (y = 0);
//   - MeshRenderer.texture picks a pattern scrolled by textureOffset: "stripes" / "conveyor" /
//     "belt", "checker" / "tile", "water" / "pool" / "wave", "grass" / "ground"; other names are
//     plain colour.
// Storage grows to the busiest frame seen and is reused: a steady scene draws without heap
// allocation.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/desktop/GlContext.h"
#include "app/desktop/PrimitiveGeometry.h"
#include "app/desktop/QuadBatch.h"
#include "app/desktop/RenderStats.h"
#include "app/desktop/ShaderProgram.h"
#include "engine/Math.h"

namespace eng {
class World;
class Object;
class Component;
class MeshRenderer;
class TextLabel;
class SpriteLabel;
class ParticleEffect;
}  // namespace eng

namespace desk {

class TextureAtlas;
class TextCache;
class SpriteBook;

// The view the frame was drawn with.
struct CameraView {
    eng::Mat4 view{1}, projection{1}, viewProjection{1};
    eng::Vec3 position{0}, forward{0, 0, 1}, up{0, 1, 0}, right{1, 0, 0};
    eng::Color clearColor{0.53f, 0.78f, 0.92f, 1};
    float fieldOfView = 60;  // degrees, vertical
    bool fromScene = false;  // false: no camera in the scene, a default view over the origin
};

class Renderer {
public:
    static constexpr float kItemFootprint = 1.6f;  // world units: larger meshes are scenery

    Renderer(const GlContext& ctx, TextureAtlas& atlas, TextCache& text, SpriteBook& sprites);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Shaders, meshes and buffers; false with the reason in `error`.
    bool init(std::string* error);
    // Draws `world` into the current framebuffer of `width` × `height` pixels; `seconds` of game
    // time drive bobbing and particles. Clears to the camera's colour first.
    void drawWorld(const eng::World& world, double seconds, int width, int height, RenderStats& stats);
    // The camera of the last frame (the joystick turns screen directions into ground ones with it).
    const CameraView& camera() const { return camera_; }

private:
    struct Pose {
        eng::Vec3 position{0};
        eng::Quat rotation{1, 0, 0, 0};
        eng::Vec3 scale{1};
    };
    struct Instance {
        float model[16];
        float color[4];
        float params[4];  // texture offset x, y; pattern; unused
    };
    struct Sorted {
        float depth;
        std::uint32_t order;
        Instance instance;
    };
    struct Label {
        float depth;
        std::uint32_t order;
        const eng::Component* component;
        Pose pose;
        bool text;
    };
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };

    void gather(const eng::World& world, double seconds);
    void visit(const eng::Object& o, const Pose& parent, double seconds, bool underCharacter);
    void addMesh(const eng::MeshRenderer& mr, const Pose& p, bool underCharacter);
    void addShadow(eng::Vec3 at, float radius, float alpha);
    void addParticles(const eng::ParticleEffect& fx, const Pose& p);
    void setupCamera(int width, int height);
    void drawInstances(int first, int count, Primitive prim, RenderStats& stats);
    void emitLabels();
    void emitText(const eng::TextLabel& t, const Pose& p);
    void emitSprite(const eng::SpriteLabel& s, const Pose& p);

    const GlContext* ctx_;
    const GlFunctions* gl_;
    TextureAtlas* atlas_;
    TextCache* text_;
    SpriteBook* sprites_;
    ShaderProgram meshProgram_, shadowProgram_;
    int uMeshViewProj_ = -1, uMeshCamera_ = -1, uMeshFog_ = -1, uShadowViewProj_ = -1;
    std::array<Mesh, static_cast<std::size_t>(Primitive::Count)> meshes_{};
    unsigned instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    QuadBatch labels_;

    // Per-frame storage, kept between frames.
    std::array<std::vector<Instance>, static_cast<std::size_t>(Primitive::Count)> opaque_;
    std::array<std::vector<Sorted>, static_cast<std::size_t>(Primitive::Count)> transparent_;
    std::vector<Instance> shadows_;
    std::vector<Instance> upload_;
    std::vector<Label> labelList_;
    std::uint32_t order_ = 0;
    const eng::Component* sceneCamera_ = nullptr;
    Pose cameraPose_;
    CameraView camera_;
};

}  // namespace desk
