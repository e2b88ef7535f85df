/*
 * Pushes a rigid body from one of three update hooks, each passing its own time step to Apply.
 * RunFor1Sec opens a timed run by enabling the component, and a delayed callback closes it by
 * disabling the component again.
 */
#include "prototypes/physics/PhysicsDemo.h"

#include "toolkit/CoroutineActions.h"

namespace ec {

void PhysicsDemo::Update() {
    if (updateType == UpdateType::Update)
        Apply(Time::deltaTime());
}

void PhysicsDemo::FixedUpdate() {
    if (updateType == UpdateType::FixedUpdate)
        Apply(Time::fixedDeltaTime());
}

void PhysicsDemo::LateUpdate() {
    if (updateType == UpdateType::LateUpdate)
        Apply(Time::deltaTime());
}

void PhysicsDemo::Apply(float dt) {
    if (!rb)
        return;
    // Scaled by the step: force 10 over 0.02 s gives a push of 0.2 along forward. The explosion
    // case ignores it and uses its own strength unscaled.
    const Vector3 push = Vec3::forward * dt * force;
    switch (forceType) {
    case ForceType::AddExplosionForce:
        rb->AddExplosionForce(explosionForce, explosionPosition, explosionRadius, upwardsModifier, forceMode);
        break;
    case ForceType::AddForce:
        rb->AddForce(push, forceMode);
        break;
    case ForceType::AddForceAtPosition:
        rb->AddForceAtPosition(push, position, forceMode);
        break;
    case ForceType::AddRelativeForce:
        rb->AddRelativeForce(push, forceMode);
        break;
    case ForceType::AddRelativeTorque:
        rb->AddRelativeTorque(push, forceMode);
        break;
    case ForceType::AddTorque:
        rb->AddTorque(push, forceMode);
        break;
    }
    deltaTime += dt;
}

void PhysicsDemo::RunFor1Sec(bool freeze) {
    SetEnabled(true);
    execTime = Time::time();
    deltaTime = 0;
    // Captured in place of a bare `this`, so the callback can tell that the component has gone and
    // stop.
    Ref<PhysicsDemo> self(*this);
    CoroutineActions::ExecuteAction(1, [self, freeze] {
        if (!self)
            return;
        // Until here execTime held the start time: started at 12.0 and ended at 13.02, it becomes
        // 1.02.
        self->execTime = Time::time() - self->execTime;
        if (freeze)
            self->Freeze();
        self->SetEnabled(false);
    });
}

void PhysicsDemo::Freeze() {
    if (!rb)
        return;
    rb->SetVelocity(Vec3::zero);
    rb->SetAngularVelocity(Vec3::zero);
}

void PhysicsDemo::ResetPos() {
    // Without this the body would leave the reset pose with its old motion.
    Freeze();
    if (rb)
        rb->transform().SetPositionAndRotation(resetPos, Quat::Euler(resetRot));
}

} // namespace ec
