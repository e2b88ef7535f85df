#pragma once
// Rigidbody: puts its object under the physics world's control. A dynamic body moves under gravity, forces
// and contacts, and the world writes its pose back to the object's transform after every physics step; a
// kinematic body (isKinematic) follows its transform instead, read at every step, and pushes dynamic
// bodies aside. The colliders on the object and below it (down to the next Rigidbody) make up its shape;
// the centre of mass is placed at the weighted centre of those shapes.
//
// Changes take effect at the next physics step: the kinematic and gravity switches, velocities, forces
// (accumulated until then), MovePosition/MoveRotation. Reading Velocity() right after SetVelocity()
// returns the new value. A body let go by its transform (isKinematic switched off) starts at rest unless
// a velocity is given for that step; a kinematic body ignores velocities and forces. The fields may be
// written directly as well as through the setters; the setters check the value at once. Bad values (a
// mass that is not positive, a non-finite vector) are logged as an error naming the object and refused:
// nothing non-finite reaches the world. Sleeping follows Bullet: a body that stays slow for a while sleeps
// until something touches it, a force reaches it, or WakeUp.
//
// Units: metres, kilograms, seconds; angular velocities in radians per second.

#include "Component.h"
#include "ForceMode.h"
#include "Math.h"
#include "TypeInfo.h"

#include <optional>

namespace ec {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
}

class Rigidbody final : public Component {
    EC_COMPONENT(Rigidbody, Component)
public:
    float mass = 1;
    float drag = 0;            // linear drag, per second
    float angularDrag = 0.05f; // angular drag, per second
    bool useGravity = true;
    bool isKinematic = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("mass", mass);
        v.Field("drag", drag);
        v.Field("angularDrag", angularDrag);
        v.Field("useGravity", useGravity);
        v.Field("isKinematic", isKinematic);
        v.Method("WakeUp", &Rigidbody::WakeUp);
        v.Method("Sleep", &Rigidbody::Sleep);
    }

    ~Rigidbody() override;

    float Mass() const { return mass; }
    void SetMass(float value);
    void SetDrag(float value);
    void SetAngularDrag(float value);
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value) { isKinematic = value; }
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value) { useGravity = value; }

    Vector3 Velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    // The body's pose as the world last computed it (the object's world pose).
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 WorldCenterOfMass() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // In the body's own axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: also turns the body about its centre of mass.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`, along the line from the explosion (lowered by
    // upwardsModifier) to the centre of mass, with a strength falling linearly to zero at `radius`
    // (a radius of 0 reaches everywhere at full strength).
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Kinematic: the pose to reach at the next step (written to the transform after it). Dynamic: a
    // teleport at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    detail::BodyRecord* record = nullptr;

    // Waiting for the next step.
    std::optional<Vector3> pendingVelocity;
    std::optional<Vector3> pendingAngularVelocity;
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    Vector3 force{0, 0, 0};          // newtons
    Vector3 acceleration{0, 0, 0};   // m/s²
    Vector3 impulse{0, 0, 0};        // N·s
    Vector3 velocityChange{0, 0, 0}; // m/s
    Vector3 torque{0, 0, 0};
    Vector3 angularAcceleration{0, 0, 0};
    Vector3 angularImpulse{0, 0, 0};
    Vector3 angularVelocityChange{0, 0, 0};
    bool hasPendingForces = false;

    bool RefuseNonFinite(const char* what, Vector3 v) const;
    void Accumulate(Vector3 linear, Vector3 angular, ForceMode mode);
};

} // namespace ec
