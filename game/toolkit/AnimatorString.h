#pragma once
// AnimatorString: a named reference to an animation state machine (see NamedReference.h).

#include "Animator.h"
#include "toolkit/NamedReference.h"

namespace ec {

struct AnimatorString : NamedReferenceOf<Animator> {};

} // namespace ec
