/*
 * Holds what game code asks of a body until the physics world takes it over in the next step.
 * Setters check their input and store it in fields or pending values, and forces add up in one
 * pair of sums per mode; apart from WakeUp and Sleep, nothing here changes the Bullet body
 * directly. The record links the component to the world: while it has a Bullet body, getters read
 * that body, otherwise they fall back to the transform or to zero. Registration follows enabling
 * and disabling.
 */
#include "Rigidbody.h"

#include "BulletConvert.h"
#include "GameObject.h"
#include "Log.h"
#include "PhysicsRecords.h"
#include "PhysicsWorld.h"
#include "Scene.h"

#include <cmath>

namespace ec {

namespace {
bool PositiveFinite(float v) {
    return std::isfinite(v) && v > 0;
}
bool NonNegativeFinite(float v) {
    return std::isfinite(v) && v >= 0;
}
bool Zero(Vector3 v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}
} // namespace

// Covers a body destroyed while its record is still set, so that the world is not left with a
// reference to a dead component.
Rigidbody::~Rigidbody() {
    if (record)
        record->world->Remove(*this);
}

void Rigidbody::OnEnable() {
    if (Scene* s = gameObject().GetScene())
        s->System<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (record)
        record->world->Remove(*this);
}

void Rigidbody::SetMass(float value) {
    if (!PositiveFinite(value)) {
        Log::Errorf("Rigidbody '{}': mass must be positive and finite, got {}; refused", gameObject().Path(),
                    value);
        return;
    }
    mass = value;
}

void Rigidbody::SetDrag(float value) {
    if (!NonNegativeFinite(value)) {
        Log::Errorf("Rigidbody '{}': drag must be finite and not negative, got {}; refused",
                    gameObject().Path(), value);
        return;
    }
    drag = value;
}

void Rigidbody::SetAngularDrag(float value) {
    if (!NonNegativeFinite(value)) {
        Log::Errorf("Rigidbody '{}': angularDrag must be finite and not negative, got {}; refused",
                    gameObject().Path(), value);
        return;
    }
    angularDrag = value;
}

// Returns true when the vector was refused, so callers go on only when it returns false.
bool Rigidbody::RefuseNonFinite(const char* what, Vector3 v) const {
    if (Vec3::IsFinite(v))
        return false;
    Log::Errorf("Rigidbody '{}': {} needs a finite vector, got ({}, {}, {}); refused", gameObject().Path(),
                what, v.x, v.y, v.z);
    return true;
}

// A pending value wins over Bullet's, which does not know of it until the next step. Without a
// Bullet body the answer is zero.
Vector3 Rigidbody::Velocity() const {
    if (pendingVelocity)
        return *pendingVelocity;
    if (record && record->body)
        return detail::FromBt(record->body->getLinearVelocity());
    return {0, 0, 0};
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!RefuseNonFinite("SetVelocity", v))
        pendingVelocity = v;
}

Vector3 Rigidbody::AngularVelocity() const {
    if (pendingAngularVelocity)
        return *pendingAngularVelocity;
    if (record && record->body)
        return detail::FromBt(record->body->getAngularVelocity());
    return {0, 0, 0};
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!RefuseNonFinite("SetAngularVelocity", w))
        pendingAngularVelocity = w;
}

Vector3 Rigidbody::Position() const {
    // Bullet keeps a body's transform at its centre of mass; comInverse leads back to the object's
    // origin. If the centre lies 1 m above the origin of an unrotated body and Bullet has it at
    // (5, 3, 0), the result is (5, 2, 0).
    if (record && record->body)
        return detail::FromBt((record->body->getWorldTransform() * record->comInverse).getOrigin());
    return transform().Position();
}

Quaternion Rigidbody::Rotation() const {
    if (record && record->body)
        return detail::FromBt((record->body->getWorldTransform() * record->comInverse).getRotation());
    return transform().Rotation();
}

Vector3 Rigidbody::WorldCenterOfMass() const {
    if (record && record->body)
        return detail::FromBt(record->body->getWorldTransform().getOrigin());
    return transform().Position();
}

// The modes are summed apart because their units differ, and only the step knows the mass and dt
// that turn them into velocity.
void Rigidbody::Accumulate(Vector3 linear, Vector3 angular, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force:
        force += linear;
        torque += angular;
        break;
    case ForceMode::Acceleration:
        acceleration += linear;
        angularAcceleration += angular;
        break;
    case ForceMode::Impulse:
        impulse += linear;
        angularImpulse += angular;
        break;
    case ForceMode::VelocityChange:
        velocityChange += linear;
        angularVelocityChange += angular;
        break;
    }
    // The flag is set by the input, not by the sums: two opposite forces cancel out but still
    // count as pending, while a zero vector on its own does not.
    hasPendingForces = hasPendingForces || !Zero(linear) || !Zero(angular);
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    if (!RefuseNonFinite("AddForce", f))
        Accumulate(f, {0, 0, 0}, mode);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    if (!RefuseNonFinite("AddTorque", t))
        Accumulate({0, 0, 0}, t, mode);
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
    // Turned into world axes at the time of the call, so the stored force does not follow the body
    // if it turns later.
    if (!RefuseNonFinite("AddRelativeForce", f))
        Accumulate(Rotation() * f, {0, 0, 0}, mode);
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) {
    if (!RefuseNonFinite("AddRelativeTorque", t))
        Accumulate({0, 0, 0}, Rotation() * t, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 position, ForceMode mode) {
    if (RefuseNonFinite("AddForceAtPosition", f) || RefuseNonFinite("AddForceAtPosition", position))
        return;
    // The lever arm comes first in the cross product; swapping the two would reverse the spin. A
    // force (0, 0, 10) applied 2 m along x from the centre gives the torque (0, -20, 0).
    Accumulate(f, glm::cross(position - WorldCenterOfMass(), f), mode);
}

void Rigidbody::AddExplosionForce(float strength, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(strength) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
        !Vec3::IsFinite(position)) {
        Log::Errorf(
            "Rigidbody '{}': AddExplosionForce needs finite numbers, got force {}, position ({}, {}, {}), "
            "radius {}, upwardsModifier {}; refused",
            gameObject().Path(), strength, position.x, position.y, position.z, radius, upwardsModifier);
        return;
    }
    Vector3 com = WorldCenterOfMass();
    float distance = glm::length(com - position);
    if (radius > 0 && distance > radius)
        return;
    // The lowered point changes only the direction; reach and falloff use the real distance. With
    // strength 100, radius 10 and distance 4, the falloff is 0.6 and the push 60. A radius of zero
    // or less means no limit.
    Vector3 away = com - (position - Vector3(0, upwardsModifier, 0));
    // An explosion right at the centre has no direction, and normalizing a zero vector would give
    // NaN, so the push goes straight up.
    Vector3 direction = glm::length(away) > 1e-6f ? glm::normalize(away) : Vector3(0, 1, 0);
    float falloff = radius > 0 ? 1 - distance / radius : 1;
    Accumulate(direction * (strength * falloff), {0, 0, 0}, mode);
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!RefuseNonFinite("MovePosition", position))
        movePosition = position;
}

// The length is tested before normalizing, which would divide by almost zero; what is stored
// always has unit length.
void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!detail::IsFinite(rotation) || glm::length(rotation) < 1e-6f) {
        Log::Errorf("Rigidbody '{}': MoveRotation needs a finite, non-zero rotation; refused",
                    gameObject().Path());
        return;
    }
    moveRotation = glm::normalize(rotation);
}

bool Rigidbody::IsSleeping() const {
    return record && record->body && !record->body->isActive();
}

void Rigidbody::WakeUp() {
    if (record && record->body && !isKinematic)
        record->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!record || !record->body || record->kinematic)
        return;
    btRigidBody& b = *record->body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setActivationState(ISLAND_SLEEPING);
    // Velocities still waiting are dropped too, or the next step would apply them and set the body
    // moving again.
    pendingVelocity.reset();
    pendingAngularVelocity.reset();
}

} // namespace ec
