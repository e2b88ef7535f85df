#pragma once
// ControllableBone: one pair of a following skeleton: the visible bone, its animated twin and what it copies.

#include "Engine.h"
#include "tools/rig/SyncTypes.h"

namespace ec {

struct ControllableBone {
    Ref<Transform> tr;            // the visible bone
    Ref<Transform> animationBone; // its animated twin
    SyncTypes syncTypes = static_cast<SyncTypes>(15);
    bool isControlledByAnimation = true;

    template <class V>
    void Reflect(V& v) {
        v.Field("tr", tr);
        v.Field("animationBone", animationBone);
        v.Field("syncTypes", syncTypes);
        v.Field("isControlledByAnimation", isControlledByAnimation);
    }
};

} // namespace ec
