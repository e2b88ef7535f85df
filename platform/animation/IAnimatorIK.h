#pragma once
// IAnimatorIK: implemented by a behaviour on an Animator's object that takes part in the animator's
// inverse-kinematics pass. Each animator step, after the pose is written, OnAnimatorIK(0) is called on every
// active and enabled such behaviour; inside it the behaviour sets the look-at and limb goals through the
// animator's SetLookAtWeight, SetLookAtPosition, SetIKPositionWeight, SetIKPosition, SetIKRotationWeight and
// SetIKRotation.

namespace ec {

class IAnimatorIK {
public:
    virtual ~IAnimatorIK() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

} // namespace ec
