#pragma once
// JointLimits: the angle range of a HingeJoint, in degrees about its axis from the pose it was made in.

namespace ec {

struct JointLimits {
    float min = 0;
    float max = 0;
    float bounciness = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("min", min);
        v.Field("max", max);
        v.Field("bounciness", bounciness);
    }
};

} // namespace ec
