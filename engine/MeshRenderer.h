#pragma once
// MeshRenderer: draws its object as a primitive mesh in material colours. Scenes need no art
// files: every visible thing is one of the primitives below, sized and placed by the transform.
//
// Each renderer owns its colours (there is no shared material), so a colour flash on one rider
// never shows on another, and a copy made from a template starts with the template's current
// colours. Colours are left unclamped: a flash may go above 1.
//
// The window renderer reads these fields and never writes them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace eng {

enum class Primitive { Box, Cylinder, Sphere, Capsule, Cone, Torus, Plane };

// One named material colour besides the main one ("_EmissionColor", "_RimColor", ...).
struct NamedColor {
    std::string name;
    Color color;
    void fields(FieldVisitor& v);  // "name", "color"
};

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    // Unit-sized primitive centred on the object: "box", "cylinder", "sphere", "capsule",
    // "cone", "torus" or "plane" (1 × 1 in the local XZ plane, facing +Y).
    std::string mesh = "box";
    Color color;                       // the main colour, property "_Color"
    std::vector<NamedColor> colors;    // further colours by property name
    Vec2 textureOffset{0};             // texture coordinates shift, scrolled by game code (wraps at 1)
    std::string texture;               // optional texture name; empty: plain colour
    bool castShadow = true;
    bool visible = true;               // false hides it without disabling the component

    // The property's colour; "_Color" (or "") is `color`. Adds the property when it is new.
    void setColor(std::string_view property, Color c);
    // The property's colour; "_Color" (or "") is `color`, an unknown property reads as `color`.
    Color colorOf(std::string_view property) const;
    bool hasColor(std::string_view property) const;

    // The primitive `mesh` names; an unknown name reads as a box.
    Primitive primitive() const;
    // True for the seven names above.
    static bool isPrimitiveName(std::string_view name);

    // Drawn this frame: visible, enabled and on an active object.
    bool shown() const { return visible && isActiveAndEnabled(); }

    // "mesh", "color", "colors", "textureOffset", "texture", "castShadow", "visible"
    void fields(FieldVisitor& v) override;
    // Warns once (standard error, naming the object) about an unknown mesh name.
    void wake() override;
};

}  // namespace eng
