#pragma once
// QAnimator: makes a visible skeleton follow an animated, invisible copy of it. Init() pairs the bones of
// the two copies by their place in a depth-first walk (after keeping only the bones both share by path
// name, when useNames is set), skipping sub-trees that carry an Animator of their own. Every physics step
// each paired visible bone copies its twin's world position, world rotation and local scale, or moves
// towards them by a fixed weight or by a weight read from weightCurve at the distance between the two.
// Each visible bone carries a QBone marker pointing to its record; on the first frame the records take
// over the sync kinds their markers hold, so per-bone edits survive a new pairing.

#include "AnimationCurve.h"
#include "Engine.h"
#include "tools/rig/ControllableBone.h"

#include <string>
#include <vector>

namespace ec {

class QAnimator : public Behaviour {
    EC_COMPONENT(QAnimator, Behaviour)

    bool isInited = false;
    bool useNames = true;
    bool isIgnoreBonesWithAnimatorOnIt = true;
    bool isUseWeight = false;
    bool isUseWeightDistanceBased = false;
    float weight = 1;
    AnimationCurve weightCurve;
    SyncTypes syncTypesOnInit = static_cast<SyncTypes>(15);
    Ref<Transform> invisibleRoot;
    Ref<Transform> visibleRoot;
    std::vector<ControllableBone> controllableBones;

    template <class V>
    void Reflect(V& v) {
        v.Field("isInited", isInited);
        v.Field("useNames", useNames);
        v.Field("isIgnoreBonesWithAnimatorOnIt", isIgnoreBonesWithAnimatorOnIt);
        v.Field("isUseWeight", isUseWeight);
        v.Field("isUseWeightDistanceBased", isUseWeightDistanceBased);
        v.Field("weight", weight);
        v.Field("weightCurve", weightCurve);
        v.Field("syncTypesOnInit", syncTypesOnInit);
        v.Field("invisibleRoot", invisibleRoot);
        v.Field("visibleRoot", visibleRoot);
        v.Field("controllableBones", controllableBones);
        v.Method("Init", &QAnimator::Init);
    }

    // Pairs the bones of the two skeletons (see above).
    void Init();
    // Which weight setting the developer's property view shows.
    bool IsWeightShow() const { return isUseWeight && !isUseWeightDistanceBased; }
    bool IsAnimationCurveShow() const { return isUseWeight && isUseWeightDistanceBased; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    std::vector<std::string> ignoreAnimatorNameList;
    std::vector<Transform*> invisibleBones; // working lists, only inside Init
    std::vector<Transform*> visibleBones;

    void Collect(Transform& root, std::vector<Transform*>& into);
    void Follow(ControllableBone& bone) const;
};

} // namespace ec
