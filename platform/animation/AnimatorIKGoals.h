#pragma once
// AnimatorIKGoals: the look-at and limb goals set during an animator's inverse-kinematics pass. They are
// stored for whoever reads them (a rig solver, tools, tests); the engine has no solver that bends bones
// towards them. Weights are cleared at the start of each pass, so a goal holds only while it is set every
// step, and targets keep their last values.

#include "AvatarIKGoal.h"
#include "Math.h"

#include <array>

namespace ec {

struct AnimatorIKGoals {
    struct Limb {
        float positionWeight = 0;
        Vector3 position{0};
        float rotationWeight = 0;
        Quaternion rotation{1, 0, 0, 0};
    };

    float lookAtWeight = 0;
    float lookAtBodyWeight = 0;
    float lookAtHeadWeight = 1;
    float lookAtEyesWeight = 0;
    float lookAtClampWeight = 0.5f;
    Vector3 lookAtPosition{0};
    std::array<Limb, 4> limbs;

    Limb& Of(AvatarIKGoal goal) { return limbs[static_cast<size_t>(goal) & 3]; }
    const Limb& Of(AvatarIKGoal goal) const { return limbs[static_cast<size_t>(goal) & 3]; }

    void ClearWeights() {
        lookAtWeight = 0;
        for (auto& l : limbs)
            l.positionWeight = l.rotationWeight = 0;
    }
};

} // namespace ec
