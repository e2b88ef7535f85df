/*
 * Carries the box's fields to and from a ShapeDesc; the setters change a copy first, so a refused
 * value leaves the field untouched.
 */
#include "BoxCollider.h"

#include "GameObject.h"
#include "Transform.h"

namespace ec {

detail::ShapeDesc BoxCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeKind::Box;
    d.center = center;
    d.size = size;
    return d;
}

void BoxCollider::Assign(const detail::ShapeDesc& d) {
    center = d.center;
    size = d.size;
}

void BoxCollider::SetCenter(Vector3 c) {
    detail::ShapeDesc d = Describe();
    d.center = c;
    if (Accepts(d))
        center = c;
}

void BoxCollider::SetSize(Vector3 s) {
    detail::ShapeDesc d = Describe();
    d.size = s;
    if (Accepts(d))
        size = s;
}

// Reads the fields directly, so a newly written size counts before the next physics step.
Bounds BoxCollider::GetBounds() const {
    return Bounds(center, size).Transformed(transform().LocalToWorldMatrix());
}

} // namespace ec
