#pragma once
// Bone: a link of a hand-made bone chain. It keeps its distances to a leading bone (the next link) and
// a parent bone; DoUpdate (run in order by a BoneCalculator) moves it along the chain and turns it to
// the leading bone. Every frame it records its world rotation for the developer to read.

#include "Engine.h"

namespace ec {

struct V4 {
    float x = 0, y = 0, z = 0, w = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("x", x);
        v.Field("y", y);
        v.Field("z", z);
        v.Field("w", w);
    }
};

class Bone : public Behaviour {
    EC_COMPONENT(Bone, Behaviour)

    Vector3 myRotation{0};
    Vector3 eulerAngle{0};
    Vector4 quaternion{0, 0, 0, 1}; // x, y, z, w of the world rotation
    V4 quat;
    Ref<Transform> leadingBone;
    Ref<Transform> parentBone;
    float leadingBoneDistance = 0;
    float parentBoneDistance = 0;
    bool isFixedPosition = false;
    bool isLimitedRotation = false;
    Vector3 rotationLimitMin{0};
    Vector3 rotationLimitMax{0};
    Vector3 priorityPos{0};

    template <class V>
    void Reflect(V& v) {
        v.Field("myRotation", myRotation);
        v.Field("eulerAngle", eulerAngle);
        v.Field("quaternion", quaternion);
        v.Field("quat", quat);
        v.Field("leadingBone", leadingBone);
        v.Field("parentBone", parentBone);
        v.Field("leadingBoneDistance", leadingBoneDistance);
        v.Field("parentBoneDistance", parentBoneDistance);
        v.Field("isFixedPosition", isFixedPosition);
        v.Field("isLimitedRotation", isLimitedRotation);
        v.Field("rotationLimitMin", rotationLimitMin);
        v.Field("rotationLimitMax", rotationLimitMax);
        v.Field("priorityPos", priorityPos);
        v.Method("Init", &Bone::Init);
        v.Method("DoUpdate", &Bone::DoUpdate);
    }

    // Measures the distances to the leading and the parent bone, for those that are set.
    void Init();
    // One step along the chain (see above).
    void DoUpdate();

protected:
    void Update() override;
};

} // namespace ec
