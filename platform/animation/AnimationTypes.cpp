/*
 * Defines the types of the two animation components and registers them, together with the scene
 * check for animation events and the JSON loaders of the clip and controller assets.
 */
#include "AnimationTypes.h"

#include "Animation.h"
#include "AnimationClip.h"
#include "AnimationEventCheck.h"
#include "Animator.h"
#include "AnimatorController.h"
#include "AssetLoaders.h"
#include "TypeBuilder.h"

namespace ec {

EC_DEFINE_TYPE(Animation)
EC_DEFINE_TYPE(Animator)

void RegisterAnimationTypes() {
    SceneChecks::Add(&CheckAnimationEvents);
    TypeRegistry::Register<Animator>();
    TypeRegistry::Register<Animation>();
    AssetLoaders::Register<AnimationClip>(&AnimationClip::FromJson);
    AssetLoaders::Register<AnimatorController>(&AnimatorController::FromJson);
}

} // namespace ec
