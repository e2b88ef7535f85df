#pragma once
// FromToRot: quaternion experiments for the developer: builds the rotation from the world forward
// direction to a node's forward and applies it, in a chosen order and with chosen inversions, to another
// node's rotation or position.

#include "Engine.h"

namespace ec {

class FromToRot : public Behaviour {
    EC_COMPONENT(FromToRot, Behaviour)

    Ref<Transform> fromRotation;
    Ref<Transform> addToRotation;
    Quaternion quat{1, 0, 0, 0};
    bool isSwap = false;
    bool isInverseFirst = false;
    bool isInverseSecond = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("fromRotation", fromRotation);
        v.Field("addToRotation", addToRotation);
        v.Field("quat", quat);
        v.Field("isSwap", isSwap);
        v.Field("isInverseFirst", isInverseFirst);
        v.Field("isInverseSecond", isInverseSecond);
        v.Method("SetupQuaternion", &FromToRot::SetupQuaternion);
        v.Method("ApplyQuaternion", &FromToRot::ApplyQuaternion);
        v.Method("ApplyToVector", &FromToRot::ApplyToVector);
    }

    // quat := the rotation that turns the world forward direction into fromRotation's forward.
    void SetupQuaternion() { quat = Quat::FromToRotation(Vec3::forward, fromRotation->Forward()); }
    // (one, two), or (two, one) when isSwap, each inverted as asked, multiplied.
    Quaternion GetQ(Quaternion one, Quaternion two) const {
        Quaternion a = isSwap ? two : one;
        Quaternion b = isSwap ? one : two;
        if (isInverseFirst)
            a = glm::inverse(a);
        if (isInverseSecond)
            b = glm::inverse(b);
        return a * b;
    }
    void ApplyQuaternion() {
        Transform& t = *addToRotation;
        t.SetRotation(t.Rotation() * GetQ(t.Rotation(), quat));
    }
    void ApplyToVector() {
        Transform& t = *addToRotation;
        t.SetPosition((isInverseFirst ? glm::inverse(quat) : quat) * t.Position());
    }
};

} // namespace ec
