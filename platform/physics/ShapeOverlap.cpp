#include "ShapeOverlap.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace ec::detail {

namespace {

// A shape as a core and a radius around it: a box (radius 0), a point or a segment, in world space.
struct Core {
    enum Kind { Box, Segment, Other } kind = Other;
    btVector3 a, b;        // segment ends (equal for a point)
    btVector3 halfExtents; // box
    btScalar radius = 0;
};

Core CoreOf(const btConvexShape& shape, const btTransform& t) {
    Core c;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        c.kind = Core::Box;
        c.halfExtents = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        c.kind = Core::Segment;
        c.a = c.b = t.getOrigin();
        c.radius = static_cast<const btSphereShape&>(shape).getRadius();
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        btVector3 axis = t.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
        c.kind = Core::Segment;
        c.a = t.getOrigin() - axis;
        c.b = t.getOrigin() + axis;
        c.radius = capsule.getRadius();
        break;
    }
    default:
        break;
    }
    return c;
}

// The separating-axis test of two boxes over their 15 candidate axes.
bool BoxesOverlap(const btVector3& ea, const btTransform& ta, const btVector3& eb, const btTransform& tb) {
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    btScalar r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
            absR[i][j] = btFabs(r[i][j]) + btScalar(1e-6); // parallel edges give a zero cross product
        }
    btVector3 d = tb.getOrigin() - ta.getOrigin();
    btScalar t[3] = {d.dot(ra.getColumn(0)), d.dot(ra.getColumn(1)), d.dot(ra.getColumn(2))};
    for (int i = 0; i < 3; ++i)
        if (btFabs(t[i]) > ea[i] + eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2])
            return false;
    for (int j = 0; j < 3; ++j)
        if (btFabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
            ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j] + eb[j])
            return false;
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            btScalar lhs = btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            btScalar rhs =
                ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j] + eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (lhs > rhs)
                return false;
        }
    }
    return true;
}

// Squared distance between segments p0-p1 and q0-q1 (closest points of two segments, as in Ericson's
// Real-Time Collision Detection, 5.1.9).
btScalar SegmentSegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                                 const btVector3& q1) {
    const btScalar eps = btScalar(1e-12);
    btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= eps && e <= eps)
        return r.length2();
    if (a <= eps) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        btScalar c = d1.dot(r);
        if (e <= eps) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > eps ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

btScalar PointBoxDistance2(const btVector3& p, const btVector3& e) {
    btVector3 outside(std::max(btFabs(p.x()) - e.x(), btScalar(0)),
                      std::max(btFabs(p.y()) - e.y(), btScalar(0)),
                      std::max(btFabs(p.z()) - e.z(), btScalar(0)));
    return outside.length2();
}

// Squared distance between a segment and a box (in the box's space). The distance to a convex set along a
// line is a convex function of the line parameter, so a golden-section search finds its minimum.
btScalar SegmentBoxDistance2(const btVector3& a, const btVector3& b, const btVector3& e) {
    btVector3 d = b - a;
    if (d.length2() < btScalar(1e-12))
        return PointBoxDistance2(a, e);
    const btScalar g = btScalar(0.6180339887);
    btScalar lo = 0, hi = 1;
    btScalar x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    btScalar f1 = PointBoxDistance2(a + d * x1, e), f2 = PointBoxDistance2(a + d * x2, e);
    for (int i = 0; i < 30 && f1 > 0 && f2 > 0; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = PointBoxDistance2(a + d * x1, e);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = PointBoxDistance2(a + d * x2, e);
        }
    }
    return std::min({f1, f2, PointBoxDistance2(a, e), PointBoxDistance2(b, e)});
}

bool CoresOverlap(const Core& p, const btTransform& tp, const Core& q, const btTransform& tq) {
    if (p.kind == Core::Box && q.kind == Core::Box)
        return BoxesOverlap(p.halfExtents, tp, q.halfExtents, tq);
    if (p.kind == Core::Box) // segment against box, in the box's space
        return SegmentBoxDistance2(tp.invXform(q.a), tp.invXform(q.b), p.halfExtents) <= q.radius * q.radius;
    if (q.kind == Core::Box)
        return CoresOverlap(q, tq, p, tp);
    btScalar reach = p.radius + q.radius;
    return SegmentSegmentDistance2(p.a, p.b, q.a, q.b) <= reach * reach;
}

} // namespace

bool ShapesOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                   const btTransform& tb) {
    Core ca = CoreOf(a, ta), cb = CoreOf(b, tb);
    if (ca.kind != Core::Other && cb.kind != Core::Other)
        return CoresOverlap(ca, ta, cb, tb);
    // GJK without a penetration solver: a separation reports its distance (margins included); cores that
    // overlap report nothing.
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(&a, &b, &simplex, nullptr);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    btPointCollector result;
    gjk.getClosestPoints(input, result, nullptr);
    return !result.m_hasResult || result.m_distance <= 0;
}

} // namespace ec::detail
