#pragma once
// BoneCalculator: runs the chain step of its bones every frame, in list order.

#include "Engine.h"
#include "tools/rig/Bone.h"

#include <vector>

namespace ec {

class BoneCalculator : public Behaviour {
    EC_COMPONENT(BoneCalculator, Behaviour)

    std::vector<Ref<Bone>> boneOrdered;

    template <class V>
    void Reflect(V& v) {
        v.Field("boneOrdered", boneOrdered);
    }

protected:
    void Update() override {
        for (auto& bone : boneOrdered)
            if (bone)
                bone->DoUpdate();
    }
};

} // namespace ec
