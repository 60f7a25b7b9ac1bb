#pragma once
// PrimitiveGeometry: the vertex and index data of the primitive meshes a scene names, built on
// the CPU (no GL), in object space, with outward normals and counter-clockwise front faces.
//
// Sizes, centred on the origin (the capsule and cylinder match the default capsule collider, the
// "mesh collider" of those primitives, so a scaled cylinder and its collider agree):
//   box       1 × 1 × 1
//   sphere    diameter 1
//   cylinder  diameter 1, height 2 (y −1..1), capped
//   capsule   diameter 1, height 2 end to end (hemisphere centres at y ±0.5)
//   cone      base diameter 1 at y −0.5, apex at y +0.5
//   torus     outer diameter 1 around the y axis: ring radius 0.35 to the tube's centre, tube 0.15
//   plane     1 × 1 on the xz plane, facing +y
//   quad      1 × 1 on the xy plane, facing +z (labels, sprites, blob shadows)
#include <cstdint>
#include <vector>

namespace desk {

// The scene's primitives in eng::Primitive's order, then the front end's own quad.
enum class Primitive : std::uint8_t { Box, Cylinder, Sphere, Capsule, Cone, Torus, Plane, Quad, Count };

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles
};

class PrimitiveGeometry {
public:
    static MeshData build(Primitive p);
    static const char* name(Primitive p);
};

}  // namespace desk
