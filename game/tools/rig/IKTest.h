/*
 * Keeps the switches and values of an IK trial as reflected fields, which OnAnimatorIK reads and
 * passes to the animator. Update copies the rotation of rotationTr into quaternion, so the
 * callback depends on that stored value and not on the node itself.
 */
#pragma once
// IKTest: tries the inverse-kinematics settings of an Animator: look-at weights and target, and one limb
// goal's position and rotation with their weights, each behind its own switch.

#include "Animator.h"
#include "AvatarIKGoal.h"
#include "Engine.h"
#include "IAnimatorIK.h"

namespace ec {

class IKTest : public Behaviour, public IAnimatorIK {
    EC_COMPONENT(IKTest, Behaviour)

    Ref<Animator> animator; // the own one when empty
    // Gates the four weights below, which are sent together in one call.
    bool isSetLookAtWeight = false;
    float setLookAtWeight_weight = 1;
    float setLookAtWeight_body = 0;
    float setLookAtWeight_head = 1;
    float setLookAtWeight_eyes = 0;
    // Gates the look-at position, which also needs lookAtTarget.
    bool isSetLookRotation = false;
    Ref<Transform> lookAtTarget;
    bool isSetIKPositionWeight = false;
    // Shared by the position and the rotation settings, so both act on the same limb.
    AvatarIKGoal goal = AvatarIKGoal::LeftFoot;
    float goalValue = 1;
    Ref<Transform> goalTarget;
    bool isSetIKRotationWeight = false;
    float rotationValue = 1;
    // While this is empty, quaternion keeps the value set by hand.
    Ref<Transform> rotationTr;
    // Components are given w first, so this is the identity rotation.
    Quaternion quaternion{1, 0, 0, 0};

    template <class V>
    void Reflect(V& v) {
        v.Field("animator", animator);
        v.Field("isSetLookAtWeight", isSetLookAtWeight);
        v.Field("setLookAtWeight_weight", setLookAtWeight_weight);
        v.Field("setLookAtWeight_body", setLookAtWeight_body);
        v.Field("setLookAtWeight_head", setLookAtWeight_head);
        v.Field("setLookAtWeight_eyes", setLookAtWeight_eyes);
        v.Field("isSetLookRotation", isSetLookRotation);
        v.Field("lookAtTarget", lookAtTarget);
        v.Field("isSetIKPositionWeight", isSetIKPositionWeight);
        v.Field("goal", goal);
        v.Field("goalValue", goalValue);
        v.Field("goalTarget", goalTarget);
        v.Field("isSetIKRotationWeight", isSetIKRotationWeight);
        v.Field("rotationValue", rotationValue);
        v.Field("rotationTr", rotationTr);
        v.Field("quaternion", quaternion);
    }

    // The layer index is ignored: the same settings are sent whichever layer calls.
    void OnAnimatorIK(int layerIndex) override;

protected:
    void Update() override {
        if (isSetIKRotationWeight && rotationTr)
            quaternion = rotationTr->Rotation();
    }
};

} // namespace ec
