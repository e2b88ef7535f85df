/*
 * Runs the shared timed sequence or, separately, restarts the listed systems by toggling their
 * objects; the second path ignores the records' own delays and m_isStarted.
 */
#include "camera/ParticleSystemsPlay.h"

#include "toolkit/CoroutineActions.h"

namespace ec {

void ParticleSystemsPlay::PlayEffect() {
    StartCoroutine(ParticleSequence::Play(Ref<ParticleSystemsPlay>(this)));
}

void ParticleSystemsPlay::SimplePlayEffects(float _delay) {
    Ref<ParticleSystemsPlay> self(this);
    CoroutineActions::ExecuteAction(_delay, [self] {
        ParticleSystemsPlay* owner = self.Get();
        if (!owner)
            return;
        // Two passes, so an object listed twice is still switched off and on only once.
        for (const Data& d : owner->m_data)
            if (ParticleSystem* ps = d.ps.Get())
                ps->gameObject().SetActive(false);
        for (const Data& d : owner->m_data)
            if (ParticleSystem* ps = d.ps.Get())
                ps->gameObject().SetActive(true);
    });
}

} // namespace ec
