#pragma once
// QBone: the marker on a visible bone of a following skeleton. It keeps a copy of the bone's record (what
// the scene stores) and, once a QAnimator has paired the bones, points to that animator's record, so that
// changes made through the marker reach the record the animator uses.

#include "Engine.h"
#include "tools/rig/ControllableBone.h"

namespace ec {

class QAnimator;

class QBone : public Behaviour {
    EC_COMPONENT(QBone, Behaviour)

    ControllableBone controllableBone;

    template <class V>
    void Reflect(V& v) {
        v.Field("controllableBone", controllableBone);
    }

    // The record the marker points to: the animator's, else its own copy.
    ControllableBone& Record();
    // Points the marker to record `index` of the animator and keeps a copy of it.
    void PointTo(QAnimator& animator, int index);

private:
    Ref<QAnimator> pairedAnimator;
    int recordIndex = -1;
};

} // namespace ec
