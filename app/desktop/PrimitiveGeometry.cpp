/*
 * Builds small indexed triangle meshes for a fixed set of shapes, centred on the origin. build()
 * picks a shape function; the round shapes describe a profile that lathe() spins around y, with
 * disc() closing flat ends, while the torus and plane lay out their own vertices for addGrid().
 * Outward faces are wound counter-clockwise, and vertices are duplicated wherever normals or
 * texture coordinates must differ.
 */
#include "app/desktop/PrimitiveGeometry.h"

#include <cmath>

namespace desk {

namespace {

constexpr float kPi = 3.14159265358979f;

void addVertex(MeshData& m, float px, float py, float pz, float nx, float ny, float nz, float u, float v) {
    // The values fill the vertex by position, so this order must match its fields: position,
    // normal, texture coordinates.
    m.vertices.push_back({px, py, pz, nx, ny, nz, u, v});
}

void addTri(MeshData& m, std::size_t a, std::size_t b, std::size_t c) {
    // Indices are narrowed to 16 bits, so a mesh must stay within 65536 vertices; the torus, the
    // largest here, has 325.
    m.indices.push_back(static_cast<std::uint16_t>(a));
    m.indices.push_back(static_cast<std::uint16_t>(b));
    m.indices.push_back(static_cast<std::uint16_t>(c));
}

MeshData box() {
    MeshData m;
    // Each face: normal, then two in-plane axes u and v with u × v = normal.
    const float faces[6][9] = {
        {1, 0, 0, 0, 0, -1, 0, 1, 0},  {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, -1},
        {0, -1, 0, 1, 0, 0, 0, 0, 1},  {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, -1, 0, 0, 0, 1, 0},
    };
    for (auto& f : faces) {
        // Each face gets its own four vertices, 24 in all, because neighbouring faces need
        // different normals at a shared corner.
        std::size_t base = m.vertices.size();
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& c : corners) {
            // Half of normal plus signed axes. For the first face, corner (-1, -1) gives (0.5,
            // -0.5, 0.5) with texture coordinates (0, 0).
            float x = 0.5f * (f[0] + c[0] * f[3] + c[1] * f[6]);
            float y = 0.5f * (f[1] + c[0] * f[4] + c[1] * f[7]);
            float z = 0.5f * (f[2] + c[0] * f[5] + c[1] * f[8]);
            addVertex(m, x, y, z, f[0], f[1], f[2], 0.5f * (c[0] + 1), 0.5f * (c[1] + 1));
        }
        addTri(m, base, base + 1, base + 2);
        addTri(m, base, base + 2, base + 3);
    }
    return m;
}

// Two triangles for each cell of a grid of (rows + 1) × (cols + 1) vertices starting at `base`, laid out
// row by row. With the rows' and columns' directions of a lathe, (a, c, b) faces out; `flip` turns them.
void addGrid(MeshData& m, std::size_t base, std::size_t rows, std::size_t cols, bool flip) {
    const std::size_t row = cols + 1;
    for (std::size_t i = 0; i < rows; ++i)
        for (std::size_t j = 0; j < cols; ++j) {
            // a and b are neighbours in one row, c and d those in the next. With 20 columns a row
            // holds 21 vertices, so the first cell uses base, base + 1, base + 21 and base + 22.
            std::size_t a = base + i * row + j, b = a + 1, c = a + row, d = c + 1;
            if (flip) {
                addTri(m, a, b, c);
                addTri(m, b, d, c);
            } else {
                addTri(m, a, c, b);
                addTri(m, b, c, d);
            }
        }
}

// A surface of revolution around y: profile points (radius, height, normal r, normal y, v).
struct ProfilePoint {
    // The normal is given in the profile's plane; lathe() turns its radial part with the angle and
    // keeps ny.
    float r, y, nr, ny, v;
};

void lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    std::size_t base = m.vertices.size();
    for (const ProfilePoint& p : profile) {
        // The last step repeats the first position with u = 1 instead of 0; sharing one vertex
        // would squeeze the whole texture backwards into the final segment.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            addVertex(m, p.r * c, p.y, p.r * sn, p.nr * c, p.ny, p.nr * sn,
                      static_cast<float>(s) / static_cast<float>(segments), p.v);
        }
    }
    // Profile runs from bottom to top, angles grow from +x toward +z.
    if (profile.size() > 1) addGrid(m, base, profile.size() - 1, static_cast<std::size_t>(segments), false);
}

void disc(MeshData& m, float y, float radius, bool up, int segments) {
    // The disc adds its own rim instead of reusing the side's, since its normals point along y.
    // With 20 segments it adds 22 vertices.
    std::size_t centre = m.vertices.size();
    float ny = up ? 1.f : -1.f;
    addVertex(m, 0, y, 0, 0, ny, 0, 0.5f, 0.5f);
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        addVertex(m, radius * std::cos(a), y, radius * std::sin(a), 0, ny, 0, 0.5f + 0.5f * std::cos(a),
                  0.5f + 0.5f * std::sin(a));
    }
    for (int s = 0; s < segments; ++s) {
        // Angles grow from +x toward +z, which runs clockwise seen from above, so the upward face
        // takes b before a.
        std::size_t a = centre + 1 + static_cast<std::size_t>(s), b = a + 1;
        if (up)
            addTri(m, centre, b, a);
        else
            addTri(m, centre, a, b);
    }
}

void hemisphere(std::vector<ProfilePoint>& out, float centreY, bool top, int rings, float vFrom, float vTo) {
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rings);
        // bottom: from the pole (−90°) to the equator; top: from the equator to the pole
        float phi = top ? t * kPi / 2 : -kPi / 2 + t * kPi / 2;
        // The radius is fixed at 0.5, so the unscaled cosine and sine serve as the normal. In a
        // bottom half with 6 rings, i = 3 gives -45°, r about 0.354 and y about -0.354.
        float r = 0.5f * std::cos(phi), y = 0.5f * std::sin(phi);
        out.push_back({r, centreY + y, std::cos(phi), std::sin(phi), vFrom + (vTo - vFrom) * t});
    }
}

MeshData sphere() {
    MeshData m;
    std::vector<ProfilePoint> p;
    hemisphere(p, 0, false, 6, 0, 0.5f);
    // Both halves contain the equator with v = 0.5; dropping one copy avoids a band of zero
    // height. That leaves 13 profile points.
    p.pop_back();
    hemisphere(p, 0, true, 6, 0.5f, 1);
    lathe(m, p, 20);
    return m;
}

MeshData capsule() {
    MeshData m;
    std::vector<ProfilePoint> p;
    // Here both equators stay, at y = -0.5 and 0.5: the band between them is the straight wall,
    // covering v from 0.25 to 0.75. The whole shape spans y from -1 to 1.
    hemisphere(p, -0.5f, false, 5, 0, 0.25f);
    hemisphere(p, 0.5f, true, 5, 0.75f, 1);
    lathe(m, p, 20);
    return m;
}

MeshData cylinder() {
    MeshData m;
    // Height is 2, from y = -1 to 1, with radius 0.5.
    lathe(m, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}}, 20);
    disc(m, 1, 0.5f, true, 20);
    disc(m, -1, 0.5f, false, 20);
    return m;
}

MeshData cone() {
    MeshData m;
    // Side normal of a cone of radius 0.5 and height 1: (1, 0.5) normalised.
    const float len = std::sqrt(1.25f);
    // About 0.894 and 0.447, perpendicular to the slope that moves in by 0.5 while rising by 1.
    const float nr = 1 / len, ny = 0.5f / len;
    // The tip is repeated for each angle so that every side keeps its own normal; one triangle of
    // each cell there has no area.
    lathe(m, {{0.5f, -0.5f, nr, ny, 0}, {0.0f, 0.5f, nr, ny, 1}}, 20);
    disc(m, -0.5f, 0.5f, false, 20);
    return m;
}

MeshData torus() {
    MeshData m;
    const int ring = 24, tube = 12;  // 12: vertices at the top and bottom of the tube
    // The outer radius is 0.35 + 0.15 = 0.5 and the hole's is 0.2.
    const float R = 0.35f, r = 0.15f;
    for (int i = 0; i <= ring; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / ring;
        float ca = std::cos(a), sa = std::sin(a);
        for (int j = 0; j <= tube; ++j) {
            float b = 2 * kPi * static_cast<float>(j) / tube;
            float cb = std::cos(b), sb = std::sin(b);
            addVertex(m, (R + r * cb) * ca, r * sb, (R + r * cb) * sa, cb * ca, sb, cb * sa,
                      static_cast<float>(i) / ring, static_cast<float>(j) / tube);
        }
    }
    // Rows follow the ring and columns the tube, the reverse of a lathe's handedness, so the
    // winding must be flipped to face out.
    addGrid(m, 0, static_cast<std::size_t>(ring), static_cast<std::size_t>(tube), true);
    return m;
}

MeshData plane() {
    MeshData m;
    // A 4 × 4 grid: enough vertices for the per-vertex fog of a large, scaled-up ground.
    const int n = 4;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            float x = -0.5f + static_cast<float>(j) / n, z = -0.5f + static_cast<float>(i) / n;
            addVertex(m, x, 0, z, 0, 1, 0, static_cast<float>(j) / n, static_cast<float>(i) / n);
        }
    // Rows advance toward +z and columns toward +x, so the unflipped order faces up.
    addGrid(m, 0, n, n, false);
    return m;
}

MeshData quad() {
    MeshData m;
    // Corners run counter-clockwise seen from +z, the side the normal points to.
    addVertex(m, -0.5f, -0.5f, 0, 0, 0, 1, 0, 0);
    addVertex(m, 0.5f, -0.5f, 0, 0, 0, 1, 1, 0);
    addVertex(m, 0.5f, 0.5f, 0, 0, 0, 1, 1, 1);
    addVertex(m, -0.5f, 0.5f, 0, 0, 0, 1, 0, 1);
    addTri(m, 0, 1, 2);
    addTri(m, 0, 2, 3);
    return m;
}

}  // namespace

MeshData PrimitiveGeometry::build(Primitive p) {
    switch (p) {
        case Primitive::Box: return box();
        case Primitive::Cylinder: return cylinder();
        case Primitive::Sphere: return sphere();
        case Primitive::Capsule: return capsule();
        case Primitive::Cone: return cone();
        case Primitive::Torus: return torus();
        case Primitive::Plane: return plane();
        case Primitive::Quad: return quad();
        case Primitive::Count: break;
    }
    // Count, or a value outside the enum, yields an empty mesh.
    return {};
}

// Returns string literals, so the caller frees nothing; a value that is no shape gives "?".
const char* PrimitiveGeometry::name(Primitive p) {
    switch (p) {
        case Primitive::Box: return "box";
        case Primitive::Cylinder: return "cylinder";
        case Primitive::Sphere: return "sphere";
        case Primitive::Capsule: return "capsule";
        case Primitive::Cone: return "cone";
        case Primitive::Torus: return "torus";
        case Primitive::Plane: return "plane";
        case Primitive::Quad: return "quad";
        case Primitive::Count: break;
    }
    return "?";
}

}  // namespace desk
