/*
 * Keeps a box as centre and half size and derives the corners on demand; growing goes through the
 * corners and back, tests count touching faces as inside, and a transform yields a new box that is
 * again axis-aligned.
 */
#pragma once
// Bounds: an axis-aligned box by centre and extents (half the size), for meshes and renderers.

#include "Math.h"

#include <algorithm>

namespace ec {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 lo, Vector3 hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    // A default box is the point at the origin, not an empty box, so a box grown from it still
    // holds the origin.
    void Encapsulate(Vector3 p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) { SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
    bool Contains(Vector3 p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    bool Intersects(const Bounds& b) const {
        Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
               hi.z >= blo.z;
    }
    // The box around this one after a transform.
    Bounds Transformed(const Matrix4x4& m) const {
        Vector3 c = Vector3(m * Vector4(center, 1.0f));
        Vector3 e{0, 0, 0};
        // Absolute values add up the reach of each turned half-axis: a quarter turn about z takes
        // extents (1, 2, 3) to (2, 1, 3).
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                e[i] += std::abs(m[j][i]) * extents[j];
        Bounds b;
        b.center = c;
        b.extents = e;
        return b;
    }
    bool operator==(const Bounds&) const = default;
};

} // namespace ec
