#pragma once
// LevelCompleteExplosion: the celebration played when the player takes a level reward: a timed sequence
// of particle systems (ParticleSequence.h), each starting at its delay, all stopped after m_lifetime
// seconds. The game manager calls LevelCompleteExplosion::Instance()->PlayEffect().

#include "camera/ParticleSequence.h"
#include "toolkit/SingletonBehaviour.h"

#include <vector>

namespace ec {

class LevelCompleteExplosion : public SingletonBehaviour<LevelCompleteExplosion> {
    EC_COMPONENT(LevelCompleteExplosion, SingletonBehaviour<LevelCompleteExplosion>)

    static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::EnableUpdates};

    using Data = ParticleSequenceData;

    std::vector<Data> m_data;
    // Seconds until every system is stopped.
    float m_lifetime = 5;

    template <class V>
    void Reflect(V& v) {
        v.Field("m_data", m_data);
        v.Field("m_lifetime", m_lifetime);
        v.Method("PlayEffect", &LevelCompleteExplosion::PlayEffect);
    }

    void PlayEffect();
};

} // namespace ec
