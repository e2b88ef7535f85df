/*
 * Starts the shared particle sequence as a coroutine of this component.
 */
#include "camera/LevelCompleteExplosion.h"

namespace ec {

void LevelCompleteExplosion::PlayEffect() {
    StartCoroutine(ParticleSequence::Play(Ref<LevelCompleteExplosion>(this)));
}

} // namespace ec
