#pragma once
// PhysicsDemo: applies one kind of force to a rigid body in the hook updateType names (every frame, every
// physics step, or every frame after all per-frame work), and counts the time it has run in deltaTime.
// EnableFor1Sec runs it for one second and records in execTime how long that took.

#include "Engine.h"
#include "ForceMode.h"
#include "Rigidbody.h"

#include <array>
#include <utility>

namespace ec {

class PhysicsDemo : public Behaviour {
    EC_COMPONENT(PhysicsDemo, Behaviour)

    enum class UpdateType { Update = 0, FixedUpdate = 1, LateUpdate = 2 };
    enum class ForceType {
        AddExplosionForce = 0,
        AddForce = 1,
        AddForceAtPosition = 2,
        AddRelativeForce = 3,
        AddRelativeTorque = 4,
        AddTorque = 5,
    };

    Ref<Rigidbody> rb;
    float force = 10;
    UpdateType updateType = UpdateType::FixedUpdate;
    ForceType forceType = ForceType::AddForce;
    ForceMode forceMode = ForceMode::Force;
    Vector3 resetPos{0, 0, 0};
    Vector3 resetRot{0, 0, 0}; // degrees
    float explosionForce = 10;
    Vector3 explosionPosition{0, 0, 0};
    float explosionRadius = 5;
    float upwardsModifier = 0;
    Vector3 position{0, 0, 0}; // where AddForceAtPosition pushes, in the world
    float execTime = 0;        // seconds the last EnableFor1Sec ran
    float deltaTime = 0;       // seconds of forces applied since the last EnableFor1Sec

    template <class V>
    void Reflect(V& v) {
        v.Field("rb", rb);
        v.Field("force", force);
        v.Field("updateType", updateType);
        v.Field("forceType", forceType);
        v.Field("forceMode", forceMode);
        v.Field("resetPos", resetPos);
        v.Field("resetRot", resetRot);
        v.Field("explosionForce", explosionForce);
        v.Field("explosionPosition", explosionPosition);
        v.Field("explosionRadius", explosionRadius);
        v.Field("upwardsModifier", upwardsModifier);
        v.Field("position", position);
        v.Field("execTime", execTime);
        v.Field("deltaTime", deltaTime);
        v.Method("EnableFor1Sec", &PhysicsDemo::EnableFor1Sec);
        v.Method("EnableFor1SecAndFreeze", &PhysicsDemo::EnableFor1SecAndFreeze);
        v.Method("Freeze", &PhysicsDemo::Freeze);
        v.Method("ResetPos", &PhysicsDemo::ResetPos);
    }

    void EnableFor1Sec() { RunFor1Sec(false); }
    void EnableFor1SecAndFreeze() { RunFor1Sec(true); }
    // Stops the body: no linear or angular velocity.
    void Freeze();
    // Freezes the body and puts it back at resetPos and resetRot.
    void ResetPos();

protected:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void RunFor1Sec(bool freeze);
    void Apply(float dt);
};

template <>
struct EnumNames<PhysicsDemo::UpdateType> {
    static constexpr std::array<std::pair<int, const char*>, 3> values{
        {{0, "Update"}, {1, "FixedUpdate"}, {2, "LateUpdate"}}};
};

template <>
struct EnumNames<PhysicsDemo::ForceType> {
    static constexpr std::array<std::pair<int, const char*>, 6> values{{{0, "AddExplosionForce"},
                                                                        {1, "AddForce"},
                                                                        {2, "AddForceAtPosition"},
                                                                        {3, "AddRelativeForce"},
                                                                        {4, "AddRelativeTorque"},
                                                                        {5, "AddTorque"}}};
};

} // namespace ec
