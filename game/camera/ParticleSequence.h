#pragma once
// ParticleSequence: the timed particle sequence that LevelCompleteExplosion and ParticleSystemsPlay share.
// Each record names a particle system and a delay; once per frame the sequence's timer grows by the frame
// time and every record not yet started whose delay is below the timer plays its system. On the first
// frame after the timer reaches the owner's m_lifetime every system is stopped and every record marked
// not started, so the sequence can run again. Two sequences started close together run two timers over
// the same records: a record started by either is skipped by both until one of them ends.

#include "Engine.h"
#include "ParticleSystem.h"

#include <vector>

namespace ec {

struct ParticleSequenceData {
    Ref<ParticleSystem> ps;
    // Seconds after the start of the sequence.
    float m_delay = 0;
    bool m_isStarted = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("ps", ps);
        v.Field("m_delay", m_delay);
        v.Field("m_isStarted", m_isStarted);
    }
};

class ParticleSequence {
public:
    // Owner has `std::vector<ParticleSequenceData> m_data` and `float m_lifetime`; the routine is the
    // owner's, so it ends with it.
    template <class Owner>
    static Routine Play(Ref<Owner> owner) {
        float timer = 0;
        for (;;) {
            Owner* o = owner.Get();
            if (!o)
                co_return;
            if (timer >= o->m_lifetime) {
                Finish(o->m_data);
                co_return;
            }
            timer += Time::deltaTime();
            StartDue(o->m_data, timer);
            co_await NextFrame();
        }
    }

    static void StartDue(std::vector<ParticleSequenceData>& records, float timer);
    static void Finish(std::vector<ParticleSequenceData>& records);
};

} // namespace ec
