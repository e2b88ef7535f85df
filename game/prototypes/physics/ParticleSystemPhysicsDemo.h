#pragma once
// ParticleSystemPhysicsDemo: developer operations on the live particles of a particle system: count them,
// move them all, speed them all up, and add a copy of the last one at addNewPos (logging its values).

#include "Engine.h"
#include "ParticleSystem.h"

namespace ec {

class ParticleSystemPhysicsDemo : public Behaviour {
    EC_COMPONENT(ParticleSystemPhysicsDemo, Behaviour)

    Ref<ParticleSystem> ps;
    Vector3 velocityToAdd{0, 0, 0};
    Vector3 addNewPos{0, 0, 0};

    template <class V>
    void Reflect(V& v) {
        v.Field("ps", ps);
        v.Field("velocityToAdd", velocityToAdd);
        v.Field("addNewPos", addNewPos);
        v.Method("GetParticlesCount", &ParticleSystemPhysicsDemo::GetParticlesCount);
        v.Method("MoveAll", &ParticleSystemPhysicsDemo::MoveAll);
        v.Method("VelocityAll", &ParticleSystemPhysicsDemo::VelocityAll);
        v.Method("AddParticle", &ParticleSystemPhysicsDemo::AddParticle);
    }

    // Writes "Count: N".
    void GetParticlesCount();
    void MoveAll();
    void VelocityAll();
    void AddParticle();
};

} // namespace ec
