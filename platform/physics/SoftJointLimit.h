#pragma once
// SoftJointLimit: one angular limit of a CharacterJoint, in degrees. Bounciness and contact distance are
// kept for scene data; Bullet's cone-twist limit uses its own softness.

namespace ec {

struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("limit", limit);
        v.Field("bounciness", bounciness);
        v.Field("contactDistance", contactDistance);
    }
};

} // namespace ec
