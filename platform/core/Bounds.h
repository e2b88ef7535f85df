#pragma once
// Bounds: an axis-aligned box given by its centre and half size (extents): mesh and renderer bounds,
// collider bounds queries, and the boxes tools fit around meshes with Encapsulate.

#include "Math.h"

#include <glm/common.hpp>

#include <cmath>

namespace ec {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};

    Bounds() = default;
    // From a centre and a full size, as the box colliders describe themselves.
    Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void SetMinMax(Vector3 min, Vector3 max) {
        center = (min + max) * 0.5f;
        extents = (max - min) * 0.5f;
    }
    void Encapsulate(Vector3 point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    void Encapsulate(const Bounds& other) {
        SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
    }
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }
    bool Contains(Vector3 p) const {
        Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 d = glm::abs(center - o.center), r = extents + o.extents;
        return d.x <= r.x && d.y <= r.y && d.z <= r.z;
    }
    // The box around this one after a transform.
    Bounds Transformed(const Matrix4x4& m) const {
        Bounds b;
        b.center = Vector3(m * Vector4(center, 1.0f));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                b.extents[i] += std::abs(m[j][i]) * extents[j];
        return b;
    }
    bool operator==(const Bounds&) const = default;

    template <class V>
    void Reflect(V& v) {
        v.Field("center", center);
        v.Field("extents", extents);
    }
};

} // namespace ec
