#pragma once
// Particle: one live particle of a particle system, as GetParticles hands them out and SetParticles takes
// them back. Positions and velocities are in the system's simulation space (its object's local space, or
// the world).

#include "Math.h"

#include <cstdint>

namespace ec {

struct Particle {
    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    float startLifetime = 1;
    float remainingLifetime = 1;
    float startSize = 1;
    Color startColor = Color::White();
    float rotation = 0;        // degrees, about the view axis
    float angularVelocity = 0; // degrees per second
    uint32_t randomSeed = 0;

    // 0 at birth, 1 at death.
    float NormalizedAge() const {
        return startLifetime > 0 ? Mathf::Clamp01(1.0f - remainingLifetime / startLifetime) : 1.0f;
    }
};

} // namespace ec
