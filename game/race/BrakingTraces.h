#pragma once
// BrakingTraces: the wheel trails and the braking dust of a cart. The trails are switched on when the cart
// enters the braking zone; the dust plays while the brake is held (not on push-cart levels).

#include "Engine.h"
#include "ParticleSystem.h"
#include "TrailRenderer.h"

#include <vector>

namespace ec {

class BrakingTraces : public Behaviour {
    EC_COMPONENT(BrakingTraces, Behaviour)

    std::vector<Ref<TrailRenderer>> trails;
    Ref<ParticleSystem> dustParticle;

    template <class V>
    void Reflect(V& v) {
        v.Field("trails", trails);
        v.Field("dustParticle", dustParticle);
    }

    bool IsPlaying() const { return isPlaying; }

    void StartEmittingTrails();
    void StopEmittingTrails();
    void StartPlayingBrakingDustEffect();
    void StopPlayingBrakingDustEffect();

private:
    bool isPlaying = false;
};

} // namespace ec
