#pragma once
// ParticleSystemsPlay: the timed particle sequence of LevelCompleteExplosion for any object
// (ParticleSequence.h), plus SimplePlayEffects, which after a delay switches the objects of the listed
// systems off and on again so that systems playing on activation restart.

#include "camera/ParticleSequence.h"

#include <vector>

namespace ec {

class ParticleSystemsPlay : public Behaviour {
    EC_COMPONENT(ParticleSystemsPlay, Behaviour)

    using Data = ParticleSequenceData;

    std::vector<Data> m_data;
    // Seconds until every system is stopped.
    float m_lifetime = 5;

    template <class V>
    void Reflect(V& v) {
        v.Field("m_data", m_data);
        v.Field("m_lifetime", m_lifetime);
        v.Method("PlayEffect", &ParticleSystemsPlay::PlayEffect);
        v.Method("SimplePlayEffects", &ParticleSystemsPlay::SimplePlayEffects);
    }

    void PlayEffect();
    void SimplePlayEffects(float _delay);
};

} // namespace ec
