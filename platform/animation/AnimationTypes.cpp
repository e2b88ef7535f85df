#include "AnimationTypes.h"

#include "Animation.h"
#include "AnimationClip.h"
#include "Animator.h"
#include "AnimatorController.h"

namespace ec {

void RegisterAnimationTypes() {
    TypeRegistry::Register<Animator>();
    TypeRegistry::Register<Animation>();
    AssetLoaders::Register<AnimationClip>(&AnimationClip::FromJson);
    AssetLoaders::Register<AnimatorController>(&AnimatorController::FromJson);
}

} // namespace ec
