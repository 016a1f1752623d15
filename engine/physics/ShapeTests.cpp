/*
 * Reduces placed solids to simple cores grown by a radius: a sphere or capsule to a segment, a
 * rounded box to a smaller sharp box. Touching picks a test by the two kinds and compares squared
 * core distance with the squared sum of radii and margin; two boxes go through separating axes
 * first, then edge distances. RayEntry picks an entry routine by kind, then applies the length
 * limit and normalises the normal for each kind alike. Work against a box is mostly done in its
 * own frame, where its faces line up with the axes. Nothing is kept between calls.
 */
#include "engine/physics/ShapeTests.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ShapeTests {

namespace {

using Kind = VolumeShape::Kind;

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// The transpose stands in for the inverse, which holds only while the axes are orthonormal.
// Distances then come out the same in either frame.
glm::vec3 ToBox(const VolumeShape& box, const glm::vec3& point) {
    return glm::transpose(box.axes) * (point - box.center);
}

float PointSegmentDistanceSquared(const glm::vec3& point, const glm::vec3& p, const glm::vec3& q) {
    const glm::vec3 d = q - p;
    const float dd = glm::dot(d, d);
    // A zero-length segment is treated as the point p, which avoids dividing by zero. Clamping
    // keeps the foot on the segment: with length 4 and a point 6 along it, 24 / 16 = 1.5 becomes
    // 1, the end q.
    const float t = dd > 0.0f ? Clamp01(glm::dot(point - p, d) / dd) : 0.0f;
    const glm::vec3 off = point - (p + d * t);
    return glm::dot(off, off);
}

// Closest points of two segments, clamped parameter by parameter (the classic closed form).
float SegmentSegmentDistanceSquared(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                    const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    // Segments of zero length are handled as points, since the general case divides by both a and
    // e.
    if (a <= 0.0f && e <= 0.0f) return glm::dot(r, r);
    if (a <= 0.0f) {
        t = Clamp01(f / e);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= 0.0f) {
            s = Clamp01(-c / a);
        } else {
            const float b = glm::dot(d1, d2);
            // Equals a * e times the squared sine of the angle between the segments, so a
            // threshold scaled by a * e judges the angle alone, whatever the lengths.
            const float denom = a * e - b * b;
            // Parallel segments: any s will do, the clamps below find the closest pair for it.
            s = denom > 1e-7f * a * e ? Clamp01((b * f - c * e) / denom) : 0.0f;
            // The best t for the chosen s may fall outside the second segment. It is then pinned
            // to that end and s is solved again for it, because the old s was paired with a point
            // that is not on the segment.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp01((b - c) / a);
            }
        }
    }
    const glm::vec3 off = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(off, off);
}

float LocalPointBoxDistanceSquared(const glm::vec3& local, const glm::vec3& half) {
    // An axis on which the point lies between the faces adds nothing. For local (3, 0, -2) and
    // half (1, 1, 1) this gives (2, 0, 1), a squared distance of 5.
    const glm::vec3 outside = glm::max(glm::abs(local) - half, glm::vec3(0.0f));
    return glm::dot(outside, outside);
}

// The squared distance along a segment to a box is a sum of one quadratic per axis, each switched
// on only while the point is beyond that axis's faces. Between the (at most six) parameters where a
// face plane is crossed the sum is one quadratic, whose minimum is found in closed form.
float LocalSegmentBoxDistanceSquared(const glm::vec3& a, const glm::vec3& b, const glm::vec3& half) {
    const glm::vec3 d = b - a;
    float cuts[8];
    int count = 0;
    cuts[count++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A segment with no movement on this axis crosses neither of its faces, and the division
        // below needs a nonzero component.
        if (d[i] == 0.0f) continue;
        for (float face : {half[i], -half[i]}) {
            const float t = (face - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[count++] = t;
        }
    }
    cuts[count++] = 1.0f;
    // Insertion sort of the crossings alone: they lie strictly between 0 and 1, so the two ends
    // are already in place. Neighbouring cuts are taken as pieces below, which needs ascending
    // order.
    for (int i = 2; i < count - 1; ++i)
        for (int j = i; j > 1 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
    float best = std::numeric_limits<float>::max();
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = cuts[k], t1 = cuts[k + 1];
        // The middle of the piece tells which faces it is beyond; its ends may lie on a face
        // plane, where rounding could tip the comparison.
        const float mid = 0.5f * (t0 + t1);
        float qa = 0.0f, qb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float v = a[i] + mid * d[i];
            if (v > half[i]) {
                qa += d[i] * d[i];
                qb += (a[i] - half[i]) * d[i];
            } else if (v < -half[i]) {
                qa += d[i] * d[i];
                qb += (a[i] + half[i]) * d[i];
            }
        }
        // The piece's sum is qa * t * t + 2 * qb * t plus a constant, lowest at -qb / qa. From
        // (-3, 2, 0) to (3, 2, 0) with half (1, 1, 1), the first piece has qa 36 and qb -12, so t
        // is 1/3 and the squared distance 1. With qa zero the distance is constant along the
        // piece, and its start will do.
        const float t = qa > 0.0f ? std::clamp(-qb / qa, t0, t1) : t0;
        best = std::min(best, LocalPointBoxDistanceSquared(a + d * t, half));
        if (best == 0.0f) break;
    }
    return best;
}

// Capsules count too: both kinds are a segment with a radius and share one path.
bool SphereLike(const VolumeShape& s) { return s.kind != Kind::box; }

// A rounded box is its core box grown by the rounding radius in every direction.
glm::vec3 Core(const VolumeShape& box) { return box.halfExtents - glm::vec3(box.rounding); }

// The segment of a sphere or capsule (a point for a sphere).
void Segment(const VolumeShape& s, glm::vec3& p, glm::vec3& q) {
    // The ends coincide for a sphere only while its halfSegment is zero.
    p = s.center - s.halfSegment;
    q = s.center + s.halfSegment;
}

// The twelve edges of a box, four along each axis.
template <typename Visit>
bool AnyEdge(const VolumeShape& box, Visit&& visit) {
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        const glm::vec3 along = box.axes[i] * box.halfExtents[i];
        for (float sj : {-1.0f, 1.0f})
            for (float sk : {-1.0f, 1.0f}) {
                const glm::vec3 mid =
                    box.center + box.axes[j] * (sj * box.halfExtents[j]) + box.axes[k] * (sk * box.halfExtents[k]);
                // Stops at the first edge the visitor accepts; a visitor that must see all twelve
                // has to return false each time.
                if (visit(mid - along, mid + along)) return true;
            }
    }
    return false;
}

// Separating axes first: the faces of each box and the cross products of their edges. Overlapping
// boxes have none; boxes farther apart than `distance` along one are not touching. In between (a
// gap no larger than `distance` on every axis) the true distance decides, and between two boxes
// it is reached on an edge of one of them.
bool BoxesTouching(const VolumeShape& a, const VolumeShape& b, float distance) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]);
        }
    const glm::vec3 t = glm::transpose(a.axes) * (b.center - a.center);
    const glm::vec3& ha = a.halfExtents;
    const glm::vec3& hb = b.halfExtents;
    // The largest gap seen on the tested axes; a negative gap is the depth of overlap on its axis.
    float widest = -std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        // Centre distance along the axis less both boxes' half-widths on it. Two aligned boxes of
        // half extent 1 with centres 3 apart leave 3 - (1 + 1) = 1.
        const float gap = std::abs(t[i]) - (ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2]);
        if (gap > distance) return false;
        widest = std::max(widest, gap);
    }
    for (int j = 0; j < 3; ++j) {
        const float along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        const float gap =
            std::abs(along) - (hb[j] + ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j]);
        if (gap > distance) return false;
        widest = std::max(widest, gap);
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The length of the cross product of the two unit axes. Dividing by it turns the gap
            // into a real distance comparable with the margin: for a dot product of 0.6 the raw
            // value is scaled by 0.8.
            const float length = std::sqrt(std::max(0.0f, 1.0f - r[i][j] * r[i][j]));
            if (length < 1e-4f) continue; // parallel edges: the face axes cover them
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const float gap = (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) - (ra + rb)) / length;
            if (gap > distance) return false;
            widest = std::max(widest, gap);
        }
    }
    if (widest <= 0.0f) return true;
    const float reach = distance * distance;
    auto near = [&](const VolumeShape& other) {
        return [&](const glm::vec3& p, const glm::vec3& q) { return SegmentBoxDistanceSquared(p, q, other) <= reach; };
    };
    // Both directions are needed: a corner of one box facing the middle of the other's face is
    // found only through the first box's edges.
    return AnyEdge(a, near(b)) || AnyEdge(b, near(a));
}

} // namespace

float PointDistanceSquared(const VolumeShape& shape, const glm::vec3& point) {
    float d;
    if (shape.kind == Kind::box) {
        d = std::sqrt(LocalPointBoxDistanceSquared(ToBox(shape, point), Core(shape))) - shape.rounding;
    } else {
        glm::vec3 p, q;
        Segment(shape, p, q);
        d = std::sqrt(PointSegmentDistanceSquared(point, p, q)) - shape.radius;
    }
    // The radius comes off the distance, not off its square, hence the roots above. A core
    // distance of 3 with radius 1 gives 2, returned as 4; a negative result means the point is
    // inside.
    return d > 0.0f ? d * d : 0.0f;
}

float SegmentBoxDistanceSquared(const glm::vec3& p, const glm::vec3& q, const VolumeShape& box) {
    return LocalSegmentBoxDistanceSquared(ToBox(box, p), ToBox(box, q), box.halfExtents);
}

bool Touching(const VolumeShape& a, const VolumeShape& b, float distance) {
    if (SphereLike(a) && SphereLike(b)) {
        glm::vec3 pa, qa, pb, qb;
        Segment(a, pa, qa);
        Segment(b, pb, qb);
        const float reach = a.radius + b.radius + distance;
        return SegmentSegmentDistanceSquared(pa, qa, pb, qb) <= reach * reach;
    }
    if (SphereLike(a) || SphereLike(b)) {
        const VolumeShape& round = SphereLike(a) ? a : b;
        const VolumeShape& box = SphereLike(a) ? b : a;
        glm::vec3 p, q;
        Segment(round, p, q);
        // The box's rounding moves into the reach, so the distance itself is taken to the sharp
        // core.
        const float reach = round.radius + box.rounding + distance;
        const glm::vec3 core = Core(box);
        const float squared = round.kind == Kind::sphere
                                  ? LocalPointBoxDistanceSquared(ToBox(box, p), core)
                                  : LocalSegmentBoxDistanceSquared(ToBox(box, p), ToBox(box, q), core);
        return squared <= reach * reach;
    }
    return BoxesTouching(a, b, distance);
}

namespace {

bool SphereEntry(const glm::vec3& center, float radius, const glm::vec3& origin, const glm::vec3& direction,
                 float& entry) {
    const glm::vec3 m = origin - center;
    const float b = glm::dot(m, direction);
    const float c = glm::dot(m, m) - radius * radius;
    // Rejects an origin inside or on the sphere, and a ray heading away from its centre.
    if (c <= 0.0f || b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    // The smaller root of t * t + 2 * b * t + c, which assumes a unit direction. From 3 units
    // away, straight at a sphere of radius 1, b is -3 and c is 8, so the entry is 3 - 1 = 2.
    entry = -b - std::sqrt(disc);
    return true;
}

// Entry into a sharp box, in the box's frame; the origin is outside it.
bool SlabEntry(const glm::vec3& o, const glm::vec3& u, const glm::vec3& h, float& entry, int& face, float& side) {
    float enter = -std::numeric_limits<float>::max(), leave = std::numeric_limits<float>::max();
    face = -1;
    for (int i = 0; i < 3; ++i) {
        if (u[i] == 0.0f) {
            if (std::abs(o[i]) > h[i]) return false;
            continue;
        }
        // A ray moving up the axis enters by the negative face, so side is -1; moving down swaps
        // the two and makes it 1. With o = -3, u = 1 and h = 1, near is 2 and far is 4.
        float near = (-h[i] - o[i]) / u[i], far = (h[i] - o[i]) / u[i];
        float sign = -1.0f;
        if (near > far) {
            std::swap(near, far);
            sign = 1.0f;
        }
        if (near > enter) {
            enter = near;
            face = i;
            side = sign;
        }
        leave = std::min(leave, far);
    }
    // The ray misses when it leaves one slab before entering another, and a negative enter puts
    // the entry behind the origin.
    if (face < 0 || enter > leave || enter < 0.0f) return false;
    entry = enter;
    return true;
}

bool CapsuleEntry(const glm::vec3& p, const glm::vec3& q, float r, const glm::vec3& origin,
                  const glm::vec3& direction, float& entry, glm::vec3& normal);

// A rounded box is the union of three sharp boxes (the core grown along one axis each) and twelve
// capsules along the core's edges; the ray enters it where it first enters one of them.
bool BoxEntry(const VolumeShape& box, const glm::vec3& origin, const glm::vec3& direction, float& entry,
              glm::vec3& normal) {
    const glm::vec3 o = ToBox(box, origin);
    const glm::vec3 u = glm::transpose(box.axes) * direction;
    const glm::vec3 core = Core(box);
    const float r = box.rounding;
    const float inside = LocalPointBoxDistanceSquared(o, core);
    // Tested against the whole rounded solid first, because the pieces below overlap and an origin
    // inside one could still enter another.
    if (inside <= r * r) return false;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        glm::vec3 h = core;
        h[i] += r;
        float t, side;
        int face;
        if (SlabEntry(o, u, h, t, face, side) && t < best) {
            best = t;
            normal = box.axes[face] * side;
        }
    }
    if (r > 0.0f) {
        // A copy of the core at the origin with identity axes makes AnyEdge yield edges in the
        // box's frame, matching o and u.
        VolumeShape local = box;
        local.center = glm::vec3(0.0f);
        local.axes = glm::mat3(1.0f);
        local.halfExtents = core;
        AnyEdge(local, [&](const glm::vec3& p, const glm::vec3& q) {
            float t;
            glm::vec3 n;
            if (CapsuleEntry(p, q, r, o, u, t, n) && t < best) {
                best = t;
                normal = box.axes * n;
            }
            // The nearest entry is wanted, so no edge may end the visit early.
            return false;
        });
    }
    if (best == std::numeric_limits<float>::max()) return false;
    entry = best;
    return true;
}

bool CapsuleEntry(const glm::vec3& p, const glm::vec3& q, float r, const glm::vec3& origin,
                  const glm::vec3& direction, float& entry, glm::vec3& normal) {
    if (PointSegmentDistanceSquared(origin, p, q) <= r * r) return false;
    float best = std::numeric_limits<float>::max();
    glm::vec3 axisPoint{0.0f};
    for (const glm::vec3& cap : {p, q}) {
        float t;
        if (SphereEntry(cap, r, origin, direction, t) && t < best) {
            best = t;
            axisPoint = cap;
        }
    }
    // The side between the caps: the infinite cylinder, kept where its points lie between them.
    const glm::vec3 d = q - p;
    const glm::vec3 m = origin - p;
    const float dd = glm::dot(d, d);
    if (dd > 0.0f) {
        const float md = glm::dot(m, d), nd = glm::dot(direction, d);
        const float a = dd - nd * nd;
        const float b = dd * glm::dot(m, direction) - nd * md;
        const float c = dd * (glm::dot(m, m) - r * r) - md * md;
        const float disc = b * b - a * c;
        // A ray nearly parallel to the axis has a close to zero and can enter only through a cap,
        // so the cylinder is skipped before the division.
        if (a > 1e-9f * dd && disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            // Position along the axis, scaled by dd, so the side spans 0 to dd. For p at the
            // origin, q = (4, 0, 0), r = 1 and a ray from (2, 5, 0) straight down, t is 4, s is 8
            // and the axis point is (2, 0, 0).
            const float s = md + t * nd;
            if (t >= 0.0f && s >= 0.0f && s <= dd && t < best) {
                best = t;
                axisPoint = p + d * (s / dd);
            }
        }
    }
    if (best == std::numeric_limits<float>::max()) return false;
    entry = best;
    // Points from the axis to the surface with length r; RayEntry brings it to unit length.
    normal = origin + direction * best - axisPoint;
    return true;
}

} // namespace

bool RayEntry(const VolumeShape& shape, const glm::vec3& origin, const glm::vec3& direction, float length,
              float& entry, glm::vec3& normal) {
    bool hit = false;
    switch (shape.kind) {
    case Kind::box: hit = BoxEntry(shape, origin, direction, entry, normal); break;
    case Kind::capsule:
        hit = CapsuleEntry(shape.center - shape.halfSegment, shape.center + shape.halfSegment, shape.radius, origin,
                           direction, entry, normal);
        break;
    case Kind::sphere:
        hit = SphereEntry(shape.center, shape.radius, origin, direction, entry);
        if (hit) normal = origin + direction * entry - shape.center;
        break;
    }
    // The outputs may already have been written when this fails, so callers must read them only on
    // true.
    if (!hit || entry > length) return false;
    const float n = glm::dot(normal, normal);
    // A solid of zero radius can give a zero normal, which is left as it is.
    if (n > 0.0f) normal /= std::sqrt(n);
    return true;
}

} // namespace engine::ShapeTests
