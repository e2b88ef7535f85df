/*
 * Resolves which record a marker stands for: the paired animator's entry while the index fits its
 * list, otherwise the marker's own copy.
 */
#include "tools/rig/QBone.h"

#include "tools/rig/QAnimator.h"

namespace ec {

ControllableBone& QBone::Record() {
    if (QAnimator* a = pairedAnimator.Get())
        if (recordIndex >= 0 && recordIndex < static_cast<int>(a->controllableBones.size()))
            return a->controllableBones[recordIndex];
    return controllableBone;
}

// The index is used unchecked here, so the caller must pass a valid one.
void QBone::PointTo(QAnimator& animator, int index) {
    pairedAnimator = &animator;
    recordIndex = index;
    controllableBone = animator.controllableBones[index];
}

} // namespace ec
