/*
 * Resolves UI rects to canvas pixels. frameOf climbs from an object to its canvas, then multiplies
 * one transform per level on the way back down, so a child inherits its ancestors' turns and
 * scales. contains runs the same matrix backwards to test a canvas point in the rect's own pixels.
 */
#include "engine/UIRect.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

#include "engine/Canvas.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/UIScroll.h"

namespace eng {

namespace {

glm::mat3 translation(Vec2 t) {
    glm::mat3 m(1);
    // glm indexes the column first, so m[2] is the translation column.
    m[2][0] = t.x;
    m[2][1] = t.y;
    return m;
}

glm::mat3 rotationDegrees(float degrees) {
    float r = glm::radians(degrees);
    float c = std::cos(r), s = std::sin(r);
    glm::mat3 m(1);
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    return m;
}

glm::mat3 scaling(Vec2 s) {
    glm::mat3 m(1);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

}  // namespace

Vec2 UIFrame::toCanvasPoint(Vec2 local) const {
    glm::vec3 p = toCanvas * glm::vec3(local, 1);
    return {p.x, p.y};
}

bool UIFrame::contains(Vec2 canvasPoint) const {
    // A zero scale folds the rect to a line or a point: nothing can be hit.
    if (std::abs(glm::determinant(toCanvas)) < 1e-12f) return false;
    glm::vec3 p = glm::inverse(toCanvas) * glm::vec3(canvasPoint, 1);
    return p.x >= 0 && p.y >= 0 && p.x <= size.x && p.y <= size.y;
}

Canvas* UIRect::canvas() const { return object().getInParent<Canvas>(); }

UIFrame UIRect::frame(Vec2 canvasSize) const { return frameOf(object(), canvasSize); }

UIFrame UIRect::frameOf(const Object& o, Vec2 canvasSize) {
    if (o.get<Canvas>() || !o.parent()) return UIFrame{glm::mat3(1), canvasSize};
    UIFrame parent = frameOf(*o.parent(), canvasSize);
    // The shift goes in before the child's UIRect is looked up, so a child without one scrolls
    // too.
    if (const UIScroll* scroll = o.parent()->get<UIScroll>(); scroll && scroll->enabled())
        parent.toCanvas = parent.toCanvas * translation(scroll->offset);
    const UIRect* r = o.get<UIRect>();
    if (!r) return parent;

    Vec2 size = r->stretch ? parent.size + r->size : r->size;
    Vec2 anchorPoint = (r->stretch ? r->pivot : r->anchor) * parent.size;
    Vec3 lp = o.localPosition();
    Vec3 ls = o.localScale();
    float turn = r->rotation + o.localEuler().z;
    UIFrame f;
    f.size = size;
    // Applied right to left: pivot to the origin, scale, turn, then move into the parent. A 100 x
    // 100 rect with centred anchor and pivot in an 800 x 600 parent takes its corner (0, 0) to
    // (-50, -50), then to (350, 250).
    f.toCanvas = parent.toCanvas * translation(anchorPoint + r->offset + Vec2(lp.x, lp.y)) * rotationDegrees(turn) *
                 scaling(r->scale * Vec2(ls.x, ls.y)) * translation(-r->pivot * size);
    return f;
}

void UIRect::fields(FieldVisitor& v) {
    v.field("anchor", anchor);
    v.field("pivot", pivot);
    v.field("offset", offset);
    v.field("size", size);
    v.field("scale", scale);
    v.field("rotation", rotation);
    v.field("stretch", stretch);
}

}  // namespace eng
