/*
 * Carries a sphere's centre and radius to and from a shape description. Each setter tries the new
 * value in a description first and stores it only when Accepts returns true.
 */
#include "SphereCollider.h"

#include "ColliderBounds.h"
#include "GameObject.h"

namespace ec {

detail::ShapeDesc SphereCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeKind::Sphere;
    d.center = center;
    // The radius travels in size.x alone, where Assign and Matches read it.
    d.size = {radius, 0, 0};
    return d;
}

void SphereCollider::Assign(const detail::ShapeDesc& d) {
    center = d.center;
    radius = d.size.x;
}

void SphereCollider::SetCenter(Vector3 c) {
    detail::ShapeDesc d = Describe();
    d.center = c;
    if (Accepts(d))
        center = c;
}

void SphereCollider::SetRadius(float r) {
    detail::ShapeDesc d = Describe();
    d.size.x = r;
    if (Accepts(d))
        radius = r;
}

Bounds SphereCollider::GetBounds() const {
    const Transform& t = transform();
    float r = radius * detail::LargestAxis(t.LossyScale());
    return Bounds(t.TransformPoint(center), Vector3(2 * r));
}

} // namespace ec
