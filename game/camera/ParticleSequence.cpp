/*
 * Starts the records that are due and later stops them all, with m_isStarted keeping a system from
 * playing twice in one run.
 */
#include "camera/ParticleSequence.h"

namespace ec {

void ParticleSequence::StartDue(std::vector<ParticleSequenceData>& records, float timer) {
    for (ParticleSequenceData& d : records) {
        if (d.m_isStarted || !(d.m_delay < timer))
            continue;
        if (ParticleSystem* ps = d.ps.Get())
            ps->Play();
        // Marked even when the system is gone, so the record is not looked up again every frame.
        d.m_isStarted = true;
    }
}

void ParticleSequence::Finish(std::vector<ParticleSequenceData>& records) {
    for (ParticleSequenceData& d : records) {
        if (ParticleSystem* ps = d.ps.Get())
            ps->Stop();
        d.m_isStarted = false;
    }
}

} // namespace ec
