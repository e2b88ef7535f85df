#pragma once
// The animation module's registration: the Animator and Animation components by name, and the loaders of
// the AnimationClip and AnimatorController assets. Call once at start-up, after the types of the modules
// whose components clips animate by reflected field have been registered (a clip file naming a component
// type checks it when it loads).

namespace ec {

void RegisterAnimationTypes();

} // namespace ec
