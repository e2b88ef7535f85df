#pragma once
// CapsuleCollider: a capsule along one axis of the object's space (`direction`: 0 = x, 1 = y, 2 = z) of
// total `height` (caps included) and `radius`, centred at `center`. A height below twice the radius makes
// a sphere. The height scales with the world scale along the axis, the radius with the larger of the two
// other axes.

#include "Collider.h"

namespace ec {

class CapsuleCollider final : public Collider {
    EC_COMPONENT(CapsuleCollider, Collider)
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    template <class V>
    void Reflect(V& v) {
        v.Field("center", center);
        v.Field("radius", radius);
        v.Field("height", height);
        v.Field("direction", direction);
    }

    void SetCenter(Vector3 c);
    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int axis);
    Bounds GetBounds() const override;

protected:
    detail::ShapeDesc Describe() const override;
    bool Matches(const detail::ShapeDesc& d) const override {
        return center == d.center && radius == d.size.x && height == d.size.y && direction == d.direction;
    }
    void Assign(const detail::ShapeDesc& d) override;
};

} // namespace ec
