/*
 * Collects the limbs' bodies and colliders in Awake, holds them still for animation, and releases
 * them once in ActivateRagdoll. The two lists run in parallel, so index i must mean the same limb
 * in both.
 */
#include "race/RagdollController.h"

#include "Animator.h"
#include "Collider.h"
#include "Rigidbody.h"

namespace ec {

void RagdollController::Awake() {
    _animator = gameObject().GetComponent<Animator>();
    if (!_animator)
        throw NullReferenceError("");
    _rigidbodies.clear();
    for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>(true))
        _rigidbodies.emplace_back(body);
    _colliders.clear();
    for (Collider* collider : gameObject().GetComponentsInChildren<Collider>(true))
        _colliders.emplace_back(collider);
    // Normalising leaves the strength to _headForce alone: (0, 3, 4) becomes (0, 0.6, 0.8), and a
    // force of 100 then pushes with (0, 60, 80).
    _rigidbodiesForceDirection = Vec3::Normalized(_rigidbodiesForceDirection);
    InitRagdoll();
}

void RagdollController::InitRagdoll() {
    _animator->SetEnabled(true);
    for (size_t i = 0; i < _rigidbodies.size(); ++i) {
        _rigidbodies[i]->SetIsKinematic(true);
        // at() throws when there are fewer colliders than bodies, instead of reading past the end.
        _colliders.at(i)->SetEnabled(false);
    }
}

void RagdollController::ActivateRagdoll() {
    // A repeated call must not push the limbs again.
    if (isActivated)
        return;
    isActivated = true;
    transform().SetParent(_ragdollParent.Get(), true);
    // The animator stops before the bodies turn dynamic, so the two do not both move the limbs.
    _animator->SetEnabled(false);
    if (_leftFoot && _rightFoot) {
        _leftFoot->SetParent(_leftLeg.Get(), true);
        _rightFoot->SetParent(_rightLeg.Get(), true);
    }
    const Vector3 force = _headForce * _rigidbodiesForceDirection;
    for (size_t i = 0; i < _rigidbodies.size(); ++i) {
        _rigidbodies[i]->SetIsKinematic(false);
        _colliders.at(i)->SetEnabled(true);
        _rigidbodies[i]->AddForce(force, ForceMode::Force);
    }
    if (_head)
        _head->AddForce(force, ForceMode::Force);
}

} // namespace ec
