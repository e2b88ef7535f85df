#pragma once
// EffectsCoffeeManager: a burst of particles that scatters from a point near the top of the screen and
// then, 0.4 s later, drifts into an icon, arriving in about 12 s. The particles live in the particle
// system on its own object; aspectTr's world x is the scale between screen pixels and particle space.

#include "Particle.h"
#include "ParticleSystem.h"
#include "RectTransform.h"

#include <vector>

namespace ec {

class EffectsCoffeeManager : public Behaviour {
    EC_COMPONENT(EffectsCoffeeManager, Behaviour)

    // Seconds before the particles turn towards the icon, and how long they then take to reach it.
    static constexpr float kTurnDelay = 0.4f;
    static constexpr float kFlyToIconTime = 12;
    // The scatter: start speed, start lifetime (long enough to reach the icon) and height of the start point
    // (the screen's height divided by this).
    static constexpr float kScatterSpeed = 30;
    static constexpr float kStartLifetime = 1000;
    static constexpr float kStartHeightDivisor = 1.8f;

    Ref<Transform> aspectTr;
    // Particles per burst: from x up to, not including, y (x when the two are equal).
    Vector2Int particleCount{10, 20};
    Ref<RectTransform> energyIconTr;
    float particlesSize = 25;
    // The system on the same object, taken on creation.
    Ref<ParticleSystem> rewardPS;
    std::vector<Particle> particles;

    template <class V>
    void Reflect(V& v) {
        v.Field("aspectTr", aspectTr);
        v.Field("particleCount", particleCount);
        v.Field("energyIconTr", energyIconTr);
        v.Field("particlesSize", particlesSize);
        v.Method("PlayEffect", &EffectsCoffeeManager::PlayEffect);
    }

    void PlayEffect();

protected:
    void Awake() override;

private:
    // aspectTr's world x, or 0 (with an error logged) when it cannot scale anything.
    float Aspect() const;
};

} // namespace ec
