#pragma once
// The scene check of the animation module (SceneChecks.h): every event of the clips an Animator's
// controller or an Animation player can play must have a receiver among the components of its object.

#include "SceneChecks.h"

namespace ec {

void CheckAnimationEvents(Scene& scene, const SceneChecks::Report& report);

} // namespace ec
