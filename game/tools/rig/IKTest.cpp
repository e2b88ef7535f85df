/*
 * Sends the switched-on settings to the animator during its IK callback, and does nothing when no
 * animator is found.
 */
#include "tools/rig/IKTest.h"

namespace ec {

void IKTest::OnAnimatorIK(int) {
    Animator* a = animator ? animator.Get() : gameObject().GetComponent<Animator>();
    if (!a)
        return;
    if (isSetLookAtWeight)
        a->SetLookAtWeight(setLookAtWeight_weight, setLookAtWeight_body, setLookAtWeight_head,
                           setLookAtWeight_eyes);
    if (isSetLookRotation && lookAtTarget)
        a->SetLookAtPosition(lookAtTarget->Position());
    if (isSetIKPositionWeight) {
        // The weight is sent even without a goalTarget; only the position needs one.
        a->SetIKPositionWeight(goal, goalValue);
        if (goalTarget)
            a->SetIKPosition(goal, goalTarget->Position());
    }
    if (isSetIKRotationWeight) {
        a->SetIKRotationWeight(goal, rotationValue);
        a->SetIKRotation(goal, quaternion);
    }
}

} // namespace ec
