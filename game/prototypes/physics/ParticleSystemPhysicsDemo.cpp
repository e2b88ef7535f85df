/*
 * Edits a particle system's live particles by a round trip: take them into a local vector, change
 * that, and hand the whole vector back with SetParticles. `ps` must be set before an operation is
 * called.
 */
#include "prototypes/physics/ParticleSystemPhysicsDemo.h"

#include "Log.h"

#include <fmt/format.h>
#include <vector>

namespace ec {

namespace {
std::string Show(Vector3 v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}
std::string Show(const Color& c) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
}
} // namespace

void ParticleSystemPhysicsDemo::GetParticlesCount() {
    Log::Info(fmt::format("Count: {0}", ps->particleCount()));
}

void ParticleSystemPhysicsDemo::MoveAll() {
    std::vector<Particle> particles;
    ps->GetParticles(particles);
    // The whole offset is added per call, with no time step: with velocityToAdd (0, 1, 0), a
    // particle at (2, 3, 0) moves to (2, 4, 0).
    for (Particle& p : particles)
        p.position += velocityToAdd;
    ps->SetParticles(particles);
}

void ParticleSystemPhysicsDemo::VelocityAll() {
    std::vector<Particle> particles;
    ps->GetParticles(particles);
    for (Particle& p : particles)
        p.velocity += velocityToAdd;
    ps->SetParticles(particles);
}

void ParticleSystemPhysicsDemo::AddParticle() {
    std::vector<Particle> particles;
    ps->GetParticles(particles);
    // With no live particle there is nothing to copy, and back() on an empty vector is undefined.
    if (particles.empty())
        return;
    Particle copy = particles.back();
    // Colour, remaining lifetime (twice), rotation, size, start lifetime, start size, velocity; the
    // particles here have no size of their own beyond their start size.
    Log::Info(fmt::format("{0}\n{1}\n{2}\n{3}\n{4}\n{5}\n{6}\n{7}", Show(copy.startColor),
                          copy.remainingLifetime, copy.remainingLifetime, copy.rotation, copy.startSize,
                          copy.startLifetime, copy.startSize, Show(copy.velocity)));
    // Changed after the log; the copy keeps the last particle's other values, its remaining
    // lifetime included.
    copy.position = addNewPos;
    particles.push_back(copy);
    ps->SetParticles(particles);
}

} // namespace ec
