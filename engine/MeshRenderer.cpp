/*
 * Stores a renderer's colours by property name and resolves its mesh name to a primitive. The main
 * colour has its own field and the others sit in a list that is searched in order, so the first
 * entry of a name wins. Reads of unknown names fall back to a default, and only the mesh name is
 * reported, from wake().
 */
#include "engine/MeshRenderer.h"

#include <array>
#include <cstdio>
#include <utility>

#include "engine/Object.h"

namespace eng {

namespace {

// The one list of mesh names: primitive() and isPrimitiveName() both search it, so a name added
// here is known to both.
constexpr std::array<std::pair<std::string_view, Primitive>, 7> kPrimitives{{
    {"box", Primitive::Box},
    {"cylinder", Primitive::Cylinder},
    {"sphere", Primitive::Sphere},
    {"capsule", Primitive::Capsule},
    {"cone", Primitive::Cone},
    {"torus", Primitive::Torus},
    {"plane", Primitive::Plane},
}};

bool isMainColor(std::string_view property) { return property.empty() || property == "_Color"; }

std::string pathOf(const Object& o) {
    std::string path = o.name;
    // Each ancestor's name goes in front, so a leaf under b under a reads "a/b/leaf".
    for (const Object* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

}  // namespace

void NamedColor::fields(FieldVisitor& v) {
    v.field("name", name);
    v.field("color", color);
}

void MeshRenderer::setColor(std::string_view property, Color c) {
    if (isMainColor(property)) {
        color = c;
        return;
    }
    for (NamedColor& nc : colors)
        if (nc.name == property) {
            nc.color = c;
            return;
        }
    // Reached only when no entry has this name, so setting a property again overwrites it and the
    // list does not grow.
    colors.push_back({std::string(property), c});
}

Color MeshRenderer::colorOf(std::string_view property) const {
    if (isMainColor(property)) return color;
    for (const NamedColor& nc : colors)
        if (nc.name == property) return nc.color;
    // The main colour may also be a stored value, so hasColor() is the way to tell an absent
    // property apart.
    return color;
}

bool MeshRenderer::hasColor(std::string_view property) const {
    if (isMainColor(property)) return true;
    for (const NamedColor& nc : colors)
        if (nc.name == property) return true;
    return false;
}

Primitive MeshRenderer::primitive() const {
    for (auto& [name, p] : kPrimitives)
        if (name == mesh) return p;
    return Primitive::Box;
}

bool MeshRenderer::isPrimitiveName(std::string_view name) {
    for (auto& [n, p] : kPrimitives)
        if (n == name) return true;
    return false;
}

void MeshRenderer::fields(FieldVisitor& v) {
    v.field("mesh", mesh);
    v.field("color", color);
    v.field("colors", colors);
    v.field("textureOffset", textureOffset);
    v.field("texture", texture);
    v.field("castShadow", castShadow);
    v.field("visible", visible);
}

void MeshRenderer::wake() {
    // Tested by name because primitive() returns Box both for "box" and for an unknown mesh.
    if (!isPrimitiveName(mesh))
        std::fprintf(stderr, "MeshRenderer on '%s': unknown mesh \"%s\", drawn as a box\n", pathOf(object()).c_str(),
                     mesh.c_str());
}

}  // namespace eng
