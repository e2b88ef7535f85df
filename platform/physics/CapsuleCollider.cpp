/*
 * Describes a capsule to the physics world and computes its world bounds; each setter tries its
 * value on a copied description before storing it.
 */
#include "CapsuleCollider.h"

#include "GameObject.h"
#include "Transform.h"

#include <algorithm>

namespace ec {

detail::ShapeDesc CapsuleCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeKind::Capsule;
    d.center = center;
    // Radius travels in x and height in y; Assign, Matches and Collider::BuildShape rely on the
    // same slots.
    d.size = {radius, height, 0};
    d.direction = direction;
    return d;
}

void CapsuleCollider::Assign(const detail::ShapeDesc& d) {
    center = d.center;
    radius = d.size.x;
    height = d.size.y;
    direction = d.direction;
}

void CapsuleCollider::SetCenter(Vector3 c) {
    detail::ShapeDesc d = Describe();
    d.center = c;
    if (Accepts(d))
        center = c;
}

void CapsuleCollider::SetRadius(float r) {
    detail::ShapeDesc d = Describe();
    d.size.x = r;
    if (Accepts(d))
        radius = r;
}

void CapsuleCollider::SetHeight(float h) {
    detail::ShapeDesc d = Describe();
    d.size.y = h;
    if (Accepts(d))
        height = h;
}

void CapsuleCollider::SetDirection(int axis) {
    detail::ShapeDesc d = Describe();
    d.direction = axis;
    if (Accepts(d))
        direction = axis;
}

Bounds CapsuleCollider::GetBounds() const {
    const Transform& t = transform();
    // The field is public and may hold a value not yet checked, so it is clamped before it is used
    // as an index.
    int axis = std::clamp(direction, 0, 2);
    Vector3 s = glm::abs(t.LossyScale());
    float r = radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Half the straight part between the cap centres: height 2 and radius 0.5 at scale 1 give 1 -
    // 0.5 = 0.5. A short capsule gives 0, a sphere.
    float halfSegment = std::max(0.0f, height * s[axis] * 0.5f - r);
    Vector3 localAxis(0);
    localAxis[axis] = 1;
    Vector3 a = t.Rotation() * localAxis;
    Bounds b;
    b.center = t.TransformPoint(center);
    b.extents = glm::abs(a) * halfSegment + Vector3(r);
    return b;
}

} // namespace ec
