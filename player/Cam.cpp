#include "player/Cam.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace fp {

namespace {

constexpr float kUnbounded = std::numeric_limits<float>::infinity();

// Where a ray from `from` (relative to the followed point) meets the ground through that point,
// as a distance along the ground axis `g`; ±infinity when it never comes down.
float groundReach(eng::Vec3 from, eng::Vec3 dir, eng::Vec2 g, float sign) {
    if (dir.y >= -1e-4f || from.y <= 0) return sign * kUnbounded;
    const eng::Vec3 hit = from + dir * (-from.y / dir.y);
    return hit.x * g.x + hit.z * g.y;
}

// The followed point's coordinate on one ground axis: kept within [areaLo, areaHi] (a view longer
// than the area is centred on it), then within [playerAt - back, playerAt + forth], which wins.
float place(float playerAt, float areaLo, float areaHi, float back, float forth) {
    float at = playerAt;
    if (areaLo <= areaHi) at = std::clamp(at, areaLo, areaHi);
    else at = (areaLo + areaHi) / 2;
    return std::clamp(at, playerAt - back, playerAt + forth);
}

// The slack toward an edge `reach` away; none toward an edge that never meets the ground.
float slack(float reach, float fraction) { return std::isfinite(reach) ? std::abs(reach) * fraction : 0.0f; }

}  // namespace

void Cam::fields(eng::FieldVisitor& v) {
    v.field("speed", speed);
    v.field("viewHalfWidth", viewHalfWidth);
    v.field("viewAhead", viewAhead);
    v.field("areaMin", areaMin);
    v.field("areaMax", areaMax);
}

void Cam::start() {
    player = world().findByName("Player");
    if (!player) return;
    offset = object().position() - player->position();
    object().setPosition(targetFor(player->position()));
}

void Cam::lateUpdate() {
    eng::Object* p = player.get();
    if (!p) return;
    const eng::Vec3 target = targetFor(p->position());
    const float f = std::min(1.0f, speed * time().deltaTime);
    object().setPosition(glm::mix(object().position(), target, f));
}

const eng::Camera* Cam::view() const { return object().get<eng::Camera>(); }

eng::Vec3 Cam::framedOffset() const {
    const eng::Camera* cam = view();
    if (!cam) return offset;
    // Both reaches grow in proportion to the offset's length (the angles stay), so each asks for
    // one factor.
    float factor = 1;
    const float depth = glm::dot(-offset, object().forward());  // the player's distance along the view
    const float seen = depth * cam->tanHalfWidth();
    if (viewHalfWidth > 0 && depth > 0 && seen < viewHalfWidth) factor = viewHalfWidth / seen;
    const eng::Vec3 fwd = object().forward(), up = object().up();
    const eng::Vec2 g = glm::length(eng::Vec2(fwd.x, fwd.z)) > 1e-4f ? glm::normalize(eng::Vec2(fwd.x, fwd.z))
                                                                      : eng::Vec2(0, 1);
    const float tanHalfHeight = std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.f, 170.f)) * 0.5f);
    const float ahead = groundReach(offset, fwd + up * tanHalfHeight, g, +1);
    if (viewAhead > 0 && ahead > 0 && ahead < viewAhead) factor = std::max(factor, viewAhead / ahead);
    return offset * factor;
}

eng::Vec3 Cam::targetFor(eng::Vec3 playerPos) const {
    const eng::Vec3 off = framedOffset();
    const eng::Camera* cam = view();
    if (!cam || areaMax.x <= areaMin.x || areaMax.y <= areaMin.y) return playerPos + off;

    // The view's ground axes: g where screen-up points on the ground, r screen-right.
    const eng::Vec3 fwd = object().forward(), up = object().up();
    eng::Vec2 g(fwd.x, fwd.z);
    if (glm::length(g) < 1e-4f) g = eng::Vec2(up.x, up.z);  // looking straight down
    if (glm::length(g) < 1e-4f) return playerPos + off;
    g = glm::normalize(g);
    const eng::Vec2 r(g.y, -g.x);

    // The footprint relative to the followed point: the bottom and top edges along g, the half
    // width along r at the followed point's depth.
    const float tanHalfHeight = std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.f, 170.f)) * 0.5f);
    const float nearEdge = groundReach(off, fwd - up * tanHalfHeight, g, -1);
    const float farEdge = groundReach(off, fwd + up * tanHalfHeight, g, +1);
    const float halfWidth = std::max(0.0f, glm::dot(-off, fwd)) * cam->tanHalfWidth();

    float loG = kUnbounded, hiG = -kUnbounded, loR = kUnbounded, hiR = -kUnbounded;
    for (eng::Vec2 c : {areaMin, areaMax, eng::Vec2(areaMin.x, areaMax.y), eng::Vec2(areaMax.x, areaMin.y)}) {
        loG = std::min(loG, glm::dot(c, g));
        hiG = std::max(hiG, glm::dot(c, g));
        loR = std::min(loR, glm::dot(c, r));
        hiR = std::max(hiR, glm::dot(c, r));
    }
    const eng::Vec2 p(playerPos.x, playerPos.z);
    const float pg = glm::dot(p, g), pr = glm::dot(p, r);
    // An edge that never meets the ground (a view up to the horizon) sets no limit on its side.
    const float areaLoG = std::isfinite(nearEdge) ? loG - nearEdge : -kUnbounded;
    const float areaHiG = std::isfinite(farEdge) ? hiG - farEdge : kUnbounded;
    // Following a point behind the player shows the player toward the far edge, and so on.
    const float fg = place(pg, areaLoG, areaHiG, slack(farEdge, kSlackAlong), slack(nearEdge, kSlackAlong));
    const float fr = place(pr, loR + halfWidth, hiR - halfWidth, halfWidth * kSlackAcross, halfWidth * kSlackAcross);
    const eng::Vec2 shift = g * (fg - pg) + r * (fr - pr);
    return playerPos + eng::Vec3(shift.x, 0, shift.y) + off;
}

}  // namespace fp
