#pragma once
// BoxCollider: a box of `size` (object-space units, scaled by the object's world scale) centred at
// `center` in the object's space. Every size component must be positive.

#include "Collider.h"

namespace ec {

class BoxCollider final : public Collider {
    EC_COMPONENT(BoxCollider, Collider)
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    template <class V>
    void Reflect(V& v) {
        v.Field("center", center);
        v.Field("size", size);
    }

    // Checked at once: a bad value is logged as an error and refused.
    void SetCenter(Vector3 c);
    void SetSize(Vector3 s);
    Bounds GetBounds() const override;

protected:
    detail::ShapeDesc Describe() const override;
    bool Matches(const detail::ShapeDesc& d) const override { return center == d.center && size == d.size; }
    void Assign(const detail::ShapeDesc& d) override;
};

} // namespace ec
