/*
 * Switches a cart's wheel trails and braking dust on and off, skipping unassigned trails and
 * particle systems.
 */
#include "race/BrakingTraces.h"

#include "ParticleSystem.h"
#include "TrailRenderer.h"

namespace ec {

void BrakingTraces::StartEmittingTrails() {
    for (auto& trail : trails)
        if (trail)
            trail->emitting = true;
}

void BrakingTraces::StopEmittingTrails() {
    for (auto& trail : trails)
        if (trail)
            trail->emitting = false;
}

void BrakingTraces::StartPlayingBrakingDustEffect() {
    if (dustParticle)
        dustParticle->Play();
    // The flag records the request, so it turns true even when no dust effect is assigned.
    isPlaying = true;
}

void BrakingTraces::StopPlayingBrakingDustEffect() {
    if (dustParticle)
        dustParticle->Stop();
    isPlaying = false;
}

} // namespace ec
