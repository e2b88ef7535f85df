#pragma once
// SphereCollider: a sphere of `radius` centred at `center` in the object's space; the radius scales with
// the largest axis of the object's world scale.

#include "Collider.h"

namespace ec {

class SphereCollider final : public Collider {
    EC_COMPONENT(SphereCollider, Collider)
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    template <class V>
    void Reflect(V& v) {
        v.Field("center", center);
        v.Field("radius", radius);
    }

    void SetCenter(Vector3 c);
    void SetRadius(float r);
    Bounds GetBounds() const override;

protected:
    detail::ShapeDesc Describe() const override;
    bool Matches(const detail::ShapeDesc& d) const override {
        return center == d.center && radius == d.size.x;
    }
    void Assign(const detail::ShapeDesc& d) override;
};

} // namespace ec
