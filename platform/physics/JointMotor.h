#pragma once
// JointMotor: drives a HingeJoint towards an angular speed (degrees per second) with at most `force`
// (newton metres).

namespace ec {

struct JointMotor {
    float targetVelocity = 0;
    float force = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("targetVelocity", targetVelocity);
        v.Field("force", force);
    }
};

} // namespace ec
