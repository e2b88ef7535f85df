#pragma once
// RagdollController: switches a character (racer or passenger) from animation to physics. From creation
// every rigid body below the character is kinematic and every collider off, so the animator drives the
// limbs; ActivateRagdoll moves the character out of the cart to `_ragdollParent` (keeping its world pose),
// stops the animator, hands the limbs to physics and pushes them along `_rigidbodiesForceDirection` with
// `_headForce`, the head twice. There is no way back: each round plays on a fresh level clone.
// Collider i belongs to rigid body i (one collider on each limb object, none elsewhere).

#include "Engine.h"
#include "Rigidbody.h"

#include <vector>

namespace ec {

class Animator;
class Collider;

class RagdollController : public Behaviour {
    EC_COMPONENT(RagdollController, Behaviour)

    Ref<Transform> _ragdollParent;
    Ref<Rigidbody> _head;
    Ref<Transform> _leftFoot;
    Ref<Transform> _leftLeg;
    Ref<Transform> _rightFoot;
    Ref<Transform> _rightLeg;
    float _headForce = 0;
    Vector3 _headForceDirection{0, 0, 0};
    Vector3 _rigidbodiesForceDirection{0, 1, 0};
    Ref<Animator> _animator;
    std::vector<Ref<Rigidbody>> _rigidbodies;
    std::vector<Ref<Collider>> _colliders;

    template <class V>
    void Reflect(V& v) {
        v.Field("_ragdollParent", _ragdollParent);
        v.Field("_head", _head);
        v.Field("_leftFoot", _leftFoot);
        v.Field("_leftLeg", _leftLeg);
        v.Field("_rightFoot", _rightFoot);
        v.Field("_rightLeg", _rightLeg);
        v.Field("_headForce", _headForce);
        v.Field("_headForceDirection", _headForceDirection);
        v.Field("_rigidbodiesForceDirection", _rigidbodiesForceDirection);
    }

    bool IsActivated() const { return isActivated; }
    void ActivateRagdoll();

protected:
    void Awake() override;

private:
    void InitRagdoll();
    bool isActivated = false;
};

} // namespace ec
