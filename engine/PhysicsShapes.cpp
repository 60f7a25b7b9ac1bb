#include "engine/PhysicsShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/NumberText.h"
#include "engine/Object.h"

namespace eng {

Pose worldPose(const Object& o) {
    // Root first, then down to `o`; a deeper tree than the buffer falls back to the object's own maths.
    constexpr int kMaxDepth = 64;
    const Object* chain[kMaxDepth];
    int n = 0;
    const Object* p = &o;
    for (; p && n < kMaxDepth; p = p->parent()) chain[n++] = p;
    if (p) return Pose{o.position(), o.rotation(), o.lossyScale()};
    const Object* root = chain[n - 1];
    Pose pose{root->localPosition(), root->localRotation(), root->localScale()};
    for (int i = n - 2; i >= 0; --i) {
        const Object* c = chain[i];
        pose.position = pose.rotation * (pose.scale * c->localPosition()) + pose.position;
        pose.rotation = pose.rotation * c->localRotation();
        pose.scale = pose.scale * c->localScale();
    }
    return pose;
}

bool poseUnchangedSince(const Object& o, std::uint64_t clock) {
    for (const Object* p = &o; p; p = p->parent())
        if (p->transformStamp() > clock) return false;
    return true;
}

bool WorldShape::operator==(const WorldShape& o) const {
    return kind == o.kind && center == o.center && rotation == o.rotation && halfExtents == o.halfExtents &&
           a == o.a && b == o.b && radius == o.radius;
}

namespace geom {

namespace {

constexpr float kEps = 1e-6f;

void roundedBounds(WorldShape& s) {
    s.boundsMin = glm::min(s.a, s.b) - Vec3(s.radius);
    s.boundsMax = glm::max(s.a, s.b) + Vec3(s.radius);
}

Vec3 axisOf(int i) { return i == 0 ? Vec3(1, 0, 0) : i == 1 ? Vec3(0, 1, 0) : Vec3(0, 0, 1); }

// A direction at right angles to `d` (any, when `d` is zero).
Vec3 perpendicular(Vec3 d) {
    Vec3 c = glm::cross(d, Vec3(0, 1, 0));
    if (glm::dot(c, c) < kEps) c = glm::cross(d, Vec3(1, 0, 0));
    float l = glm::length(c);
    return l > kEps ? c / l : Vec3(0, 1, 0);
}

ShapeContact roundedVsRounded(const WorldShape& s, const WorldShape& t) {
    Vec3 ps, pt;
    closestSegmentSegment(s.a, s.b, t.a, t.b, &ps, &pt);
    Vec3 d = ps - pt;
    float dist = glm::length(d);
    ShapeContact c;
    if (dist > kEps) {
        c.normal = d / dist;
    } else {
        // Cores cross: separate along the line between the centres, else across the other's core.
        Vec3 cc = s.center - t.center;
        float l = glm::length(cc);
        c.normal = l > kEps ? cc / l : (glm::length(t.b - t.a) > kEps ? perpendicular(t.b - t.a) : Vec3(0, 1, 0));
    }
    c.separation = dist - s.radius - t.radius;
    c.point = pt + c.normal * (t.radius + c.separation * 0.5f);
    return c;
}

// Does the segment la..lb touch the box [-h, h] (both in the box's frame)?
bool segmentTouchesBox(Vec3 la, Vec3 lb, Vec3 h) {
    Vec3 d = lb - la;
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kEps) {
            if (la[i] < -h[i] || la[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float ta = (-h[i] - la[i]) * inv, tb = (h[i] - la[i]) * inv;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// The middle of the final interval of a 40-step ternary search for the minimum of `f`, convex on [0, 1].
template <class F>
float ternaryMinimum(F&& f) {
    float lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (f(m1) < f(m2))
            hi = m2;
        else
            lo = m1;
    }
    return (lo + hi) * 0.5f;
}

// The ternary search of an upright core over a box face, from the core's low end `ay`, its rise `dy`
// and the box's half height `hy` (box frame): the middle of the final interval. It reads nothing else,
// so its answers are kept by those three values bit for bit; standing capsules (customers on one
// floor) ask the same question every step.
float uprightSearch(float ay, float dy, float hy) {
    struct Answer {
        std::uint32_t ay = 0, dy = 0, hy = 0;
        float mid = 0;
        bool known = false;
    };
    thread_local Answer answers[16];
    const std::uint32_t kay = bitCast<std::uint32_t>(ay), kdy = bitCast<std::uint32_t>(dy),
                        khy = bitCast<std::uint32_t>(hy);
    Answer& slot = answers[((kay * 0x9E3779B1u) ^ (kdy * 0x85EBCA77u) ^ (khy * 0xC2B2AE3Du)) >> 28];
    if (slot.known && slot.ay == kay && slot.dy == kdy && slot.hy == khy) return slot.mid;
    auto dist2 = [&](float t) {
        const float qy = ay + dy * t;
        const float e = qy - glm::clamp(qy, -hy, hy);
        return e * e;
    };
    slot = Answer{kay, kdy, khy, ternaryMinimum(dist2), true};
    return slot.mid;
}

// Rounded shape `s` against box `box`, normal pushing `s` away from the box.
ShapeContact roundedVsBox(const WorldShape& s, const WorldShape& box) {
    const Quat inv = glm::inverse(box.rotation);
    const Vec3 la = inv * (s.a - box.center), lb = inv * (s.b - box.center);
    const Vec3 h = box.halfExtents;
    ShapeContact c;
    if (!segmentTouchesBox(la, lb, h)) {
        // Distance from the segment to the box is convex along the segment: a ternary search finds it.
        auto dist2 = [&](float t) {
            Vec3 q = la + (lb - la) * t;
            Vec3 d = q - glm::clamp(q, -h, h);
            return glm::dot(d, d);
        };
        // An upright core (a standing capsule, in the box's frame): x and z stay put, so their terms
        // do not depend on where along the core the search looks, and only y decides it. Over the
        // box's face they are exact zeros and the search takes the same steps bit for bit; beside the
        // box (an agent next to a zone, bounds touching) it finds the same place without their
        // rounding.
        const bool upright = la.x == lb.x && la.z == lb.z;
        float mid = 0.5f;  // the middle of the untouched interval [0, 1]
        if (glm::length(lb - la) > kEps) {
            mid = upright ? uprightSearch(la.y, lb.y - la.y, h.y) : ternaryMinimum(dist2);
        }
        Vec3 q = la + (lb - la) * mid;
        Vec3 cq = glm::clamp(q, -h, h);
        Vec3 d = q - cq;
        float dist = glm::length(d);
        c.normal = box.rotation * (dist > kEps ? d / dist : Vec3(0, 1, 0));
        c.separation = dist - s.radius;
        c.point = box.center + box.rotation * cq;
        return c;
    }
    // The core enters the box: push out along the axis of least overlap (box faces, and the
    // core's direction crossed with each face axis).
    Vec3 axes[6];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = axisOf(i);
    Vec3 dir = lb - la;
    if (glm::length(dir) > kEps) {
        for (int i = 0; i < 3; ++i) {
            Vec3 x = glm::cross(dir, axisOf(i));
            float l = glm::length(x);
            if (l > 1e-4f * glm::length(dir)) axes[n++] = x / l;
        }
    }
    float best = std::numeric_limits<float>::max();
    Vec3 bestN{0, 1, 0};
    for (int k = 0; k < n; ++k) {
        Vec3 L = axes[k];
        float eb = h.x * std::fabs(L.x) + h.y * std::fabs(L.y) + h.z * std::fabs(L.z);
        float pa = glm::dot(L, la), pb = glm::dot(L, lb);
        float smin = std::min(pa, pb) - s.radius, smax = std::max(pa, pb) + s.radius;
        float up = eb - smin;    // move s along +L by this much
        float down = smax + eb;  // or along -L by this much
        float bias = k < 3 ? 1.0f : 1.05f;  // prefer face axes when nearly equal (steadier contacts)
        if (up * bias < best) {
            best = up * bias;
            bestN = L;
        }
        if (down * bias < best) {
            best = down * bias;
            bestN = -L;
        }
    }
    // Undo the bias on the chosen depth.
    float eb = h.x * std::fabs(bestN.x) + h.y * std::fabs(bestN.y) + h.z * std::fabs(bestN.z);
    float pa = glm::dot(bestN, la), pb = glm::dot(bestN, lb);
    float depth = eb - (std::min(pa, pb) - s.radius);
    c.separation = -depth;
    c.normal = box.rotation * bestN;
    Vec3 mid = closestPointOnSegment(la, lb, Vec3(0));
    c.point = box.center + box.rotation * glm::clamp(mid, -h, h);
    return c;
}

// True only when roundedVsBox(s, box) would give a separation of zero or more, found without its
// search: the gap between the box and the bounds of the core (in the box's frame) already exceeds the
// radius by a margin far above the rounding of either computation (1e-4 of the sizes involved, where
// float rounding is near 1e-7 of them). Near misses return false and take the full test.
bool roundedClearOfBox(const WorldShape& s, const WorldShape& box) {
    const Quat inv = glm::inverse(box.rotation);
    const Vec3 la = inv * (s.a - box.center), lb = inv * (s.b - box.center);
    const Vec3 h = box.halfExtents;
    const Vec3 gap = glm::max(glm::max(glm::min(la, lb) - h, -h - glm::max(la, lb)), Vec3(0));
    const Vec3 size = glm::max(glm::max(glm::abs(la), glm::abs(lb)), glm::abs(h));
    const float radius = std::max(s.radius, 0.0f);
    const float reach = radius + 1e-4f * (std::max({size.x, size.y, size.z}) + radius) + 1e-6f;
    return glm::dot(gap, gap) > reach * reach;  // false for NaN or infinite inputs
}

ShapeContact boxVsBox(const WorldShape& A, const WorldShape& B) {
    Vec3 ua[3], ub[3];
    for (int i = 0; i < 3; ++i) {
        ua[i] = A.rotation * axisOf(i);
        ub[i] = B.rotation * axisOf(i);
    }
    const Vec3 d = A.center - B.center;
    auto extent = [](const Vec3* u, Vec3 h, Vec3 L) {
        return h.x * std::fabs(glm::dot(u[0], L)) + h.y * std::fabs(glm::dot(u[1], L)) +
               h.z * std::fabs(glm::dot(u[2], L));
    };
    float bestOverlap = std::numeric_limits<float>::max();
    float bestScore = bestOverlap;
    Vec3 bestN{0, 1, 0};
    float maxGap = -std::numeric_limits<float>::max();
    Vec3 gapN{0, 1, 0};
    bool separated = false;
    auto test = [&](Vec3 L, float bias) {
        float dist = glm::dot(d, L);
        float overlap = extent(ua, A.halfExtents, L) + extent(ub, B.halfExtents, L) - std::fabs(dist);
        Vec3 n = dist >= 0 ? L : -L;
        if (overlap < 0) {
            separated = true;
            if (-overlap > maxGap) {
                maxGap = -overlap;
                gapN = n;
            }
        } else if (overlap * bias < bestScore) {
            bestScore = overlap * bias;
            bestOverlap = overlap;
            bestN = n;
        }
    };
    for (int i = 0; i < 3; ++i) test(ua[i], 1.0f);
    for (int i = 0; i < 3; ++i) test(ub[i], 1.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vec3 x = glm::cross(ua[i], ub[j]);
            float l = glm::length(x);
            if (l > 1e-4f) test(x / l, 1.05f);
        }
    ShapeContact c;
    if (separated) {
        c.separation = maxGap;
        c.normal = gapN;
    } else {
        c.separation = -bestOverlap;
        c.normal = bestN;
    }
    c.point = closestPoint(B, A.center);
    return c;
}

}  // namespace

// ---- building ----

WorldShape box(const Pose& pose, Vec3 localCenter, Vec3 size) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = pose.position + pose.rotation * (pose.scale * localCenter);
    s.rotation = pose.rotation;
    s.halfExtents = glm::abs(size * pose.scale) * 0.5f;
    glm::mat3 m = glm::mat3_cast(pose.rotation);
    Vec3 e{0};
    for (int i = 0; i < 3; ++i) e += glm::abs(m[i]) * s.halfExtents[i];
    s.boundsMin = s.center - e;
    s.boundsMax = s.center + e;
    s.a = s.b = s.center;
    return s;
}

WorldShape sphere(const Pose& pose, Vec3 localCenter, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = pose.position + pose.rotation * (pose.scale * localCenter);
    s.rotation = pose.rotation;
    Vec3 as = glm::abs(pose.scale);
    s.radius = std::fabs(radius) * std::max({as.x, as.y, as.z});
    s.a = s.b = s.center;
    roundedBounds(s);
    return s;
}

WorldShape capsule(const Pose& pose, Vec3 localCenter, float radius, float height, int direction) {
    if (direction < 0 || direction > 2) direction = 1;
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.center = pose.position + pose.rotation * (pose.scale * localCenter);
    s.rotation = pose.rotation;
    Vec3 as = glm::abs(pose.scale);
    float radial = 0;
    for (int i = 0; i < 3; ++i)
        if (i != direction) radial = std::max(radial, as[i]);
    s.radius = std::fabs(radius) * radial;
    float half = std::max(std::fabs(height) * as[direction] * 0.5f, s.radius);
    Vec3 axis = pose.rotation * axisOf(direction);
    s.a = s.center - axis * (half - s.radius);
    s.b = s.center + axis * (half - s.radius);
    roundedBounds(s);
    return s;
}

void translate(WorldShape& s, Vec3 delta) {
    s.center += delta;
    s.a += delta;
    s.b += delta;
    s.boundsMin += delta;
    s.boundsMax += delta;
}


// ---- tests ----

ShapeContact contact(const WorldShape& a, const WorldShape& b) {
    if (a.rounded() && b.rounded()) return roundedVsRounded(a, b);
    if (a.rounded()) return roundedVsBox(a, b);
    if (b.rounded()) {
        ShapeContact c = roundedVsBox(b, a);
        c.normal = -c.normal;
        return c;
    }
    return boxVsBox(a, b);
}

bool overlaps(const WorldShape& a, const WorldShape& b) {
    if (!boundsOverlap(a, b)) return false;
    if (a.rounded() != b.rounded() && roundedClearOfBox(a.rounded() ? a : b, a.rounded() ? b : a)) return false;
    return contact(a, b).separation < 0;
}

Vec3 closestPointOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float l2 = glm::dot(ab, ab);
    if (l2 < 1e-12f) return a;
    float t = glm::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f);
    return a + ab * t;
}

Vec3 closestPoint(const WorldShape& s, Vec3 p) {
    if (s.kind == ShapeKind::Box) {
        Vec3 l = glm::inverse(s.rotation) * (p - s.center);
        return s.center + s.rotation * glm::clamp(l, -s.halfExtents, s.halfExtents);
    }
    Vec3 q = closestPointOnSegment(s.a, s.b, p);
    Vec3 d = p - q;
    float l = glm::length(d);
    if (l <= s.radius) return p;
    return q + d * (s.radius / l);
}

void closestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3* c1, Vec3* c2) {
    // Ericson, Real-Time Collision Detection 5.1.9.
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    const float eps = 1e-12f;
    float s = 0, t = 0;
    if (a <= eps && e <= eps) {
        s = t = 0;
    } else if (a <= eps) {
        t = glm::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= eps) {
            s = glm::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > eps * a * e ? glm::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = glm::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = glm::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    *c1 = p1 + d1 * s;
    *c2 = p2 + d2 * t;
}

namespace {

// Smallest t >= 0 where the ray enters the sphere (c, r), or -1.
float raySphere(Vec3 o, Vec3 d, Vec3 c, float r) {
    Vec3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    if (cc > 0 && b > 0) return -1;
    float disc = b * b - cc;
    if (disc < 0) return -1;
    float t = -b - std::sqrt(disc);
    return t >= 0 ? t : -1;
}

}  // namespace

bool raycast(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, float* tOut, Vec3* nOut) {
    float best = -1;
    Vec3 normal{0};
    if (s.kind == ShapeKind::Box) {
        const Quat inv = glm::inverse(s.rotation);
        const Vec3 o = inv * (origin - s.center), d = inv * dir, h = s.halfExtents;
        float tmin = -std::numeric_limits<float>::max(), tmax = std::numeric_limits<float>::max();
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < 1e-9f) {
                if (o[i] < -h[i] || o[i] > h[i]) return false;
                continue;
            }
            float inv_d = 1.0f / d[i];
            float t1 = (-h[i] - o[i]) * inv_d, t2 = (h[i] - o[i]) * inv_d;
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        if (axis < 0 || tmin < 0) return false;  // starts inside (or degenerate)
        best = tmin;
        Vec3 ln{0};
        ln[axis] = d[axis] > 0 ? -1.0f : 1.0f;
        normal = s.rotation * ln;
    } else {
        Vec3 q0 = closestPointOnSegment(s.a, s.b, origin);
        if (glm::length(origin - q0) <= s.radius) return false;  // starts inside
        float t = raySphere(origin, dir, s.a, s.radius);
        if (t >= 0) best = t;
        t = raySphere(origin, dir, s.b, s.radius);
        if (t >= 0 && (best < 0 || t < best)) best = t;
        Vec3 axis = s.b - s.a;
        float len = glm::length(axis);
        if (len > kEps) {
            Vec3 u = axis / len;
            Vec3 op = origin - s.a;
            Vec3 dp = dir - u * glm::dot(dir, u);
            Vec3 opp = op - u * glm::dot(op, u);
            float A = glm::dot(dp, dp), B = 2 * glm::dot(opp, dp), C = glm::dot(opp, opp) - s.radius * s.radius;
            float disc = B * B - 4 * A * C;
            if (A > 1e-12f && disc >= 0) {
                float tc = (-B - std::sqrt(disc)) / (2 * A);
                float along = glm::dot(op + dir * tc, u);
                if (tc >= 0 && along >= 0 && along <= len && (best < 0 || tc < best)) best = tc;
            }
        }
        if (best < 0) return false;
        Vec3 p = origin + dir * best;
        Vec3 n = p - closestPointOnSegment(s.a, s.b, p);
        float l = glm::length(n);
        normal = l > kEps ? n / l : -dir;
    }
    if (best > maxDistance) return false;
    if (tOut) *tOut = best;
    if (nOut) *nOut = normal;
    return true;
}

}  // namespace geom
}  // namespace eng
