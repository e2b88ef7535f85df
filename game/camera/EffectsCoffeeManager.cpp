/*
 * Fills the particle system by hand in two steps: PlayEffect places the burst and gives it random
 * velocities, and a delayed action later aims the particles at the icon. Both steps divide by the
 * scale from Aspect, and both stop when it returns 0.
 */
#include "camera/EffectsCoffeeManager.h"

#include "Camera.h"
#include "Random.h"
#include "toolkit/CoroutineActions.h"

namespace ec {

void EffectsCoffeeManager::Awake() {
    rewardPS = gameObject().GetComponent<ParticleSystem>();
}

float EffectsCoffeeManager::Aspect() const {
    const float a = aspectTr ? aspectTr->Position().x : 0.0f;
    if (a == 0 || !Mathf::IsFinite(a)) {
        Log::Error("EffectsCoffeeManager: aspectTr is missing or at world x 0, no particle burst");
        return 0;
    }
    return a;
}

void EffectsCoffeeManager::PlayEffect() {
    ParticleSystem& ps = *rewardPS;
    Camera* cam = Camera::main();
    if (!cam) {
        Log::Error("EffectsCoffeeManager: no main camera, no particle burst");
        return;
    }
    const float a = Aspect();
    if (a == 0)
        return;
    ps.Play();
    const int n = Random::Range(particleCount.x, particleCount.y);
    // Pixels divided by the scale give particle space: a 1000 by 1800 pixel camera with scale 2
    // starts the burst at (250, 500).
    const Vector3 start(cam->pixelWidth() / a * 0.5f, cam->pixelHeight() / a / kStartHeightDivisor, 0);
    particles.assign(static_cast<size_t>(std::max(n, 0)), Particle{});
    for (Particle& p : particles) {
        p.position = start;
        p.velocity = Random::insideUnitSphere() * kScatterSpeed;
        p.startLifetime = kStartLifetime;
        p.remainingLifetime = kStartLifetime;
        p.startSize = particlesSize;
        p.startColor = Color::White();
    }
    ps.SetParticles(particles, static_cast<int>(particles.size()));

    // The owner or its references may be gone when the delay ends, so the action holds a Ref and
    // tests it before use.
    Ref<EffectsCoffeeManager> self(this);
    CoroutineActions::ExecuteAction(kTurnDelay, [self] {
        EffectsCoffeeManager* owner = self.Get();
        if (!owner || !owner->rewardPS || !owner->energyIconTr)
            return;
        const float aspect = owner->Aspect();
        if (aspect == 0)
            return;
        ParticleSystem& system = *owner->rewardPS;
        // The system has moved the particles since the burst, so their present positions are read
        // back before aiming.
        system.GetParticles(owner->particles);
        const Vector3 icon = owner->energyIconTr->transform().Position();
        for (Particle& p : owner->particles) {
            // The position is scaled up to compare it with the icon, and the gap is scaled back
            // down. With scale 2, icon x 600 and particle x 60, the velocity is (600 - 120) / 2 /
            // 12 = 20 per second.
            p.velocity = (icon - p.position * aspect) / aspect / kFlyToIconTime;
            // The lifetime is cut to the flight time, so a particle expires as it reaches the
            // icon.
            p.remainingLifetime = kFlyToIconTime;
        }
        system.SetParticles(owner->particles, static_cast<int>(owner->particles.size()));
    });
}

} // namespace ec
