#pragma once
// ControllBonesScript: screen-space drag points for bones. On its first frame it puts a copy of
// bonePointPrefab (an interface element) on each bone's screen position; while the pointer is held on a
// point whose name contains "BonePoint", that point follows the pointer and its bone follows the point at
// the bone's distance from the camera. The other points keep to their bones.

#include "Engine.h"
#include "tools/rig/Bone.h"

#include <vector>

namespace ec {

struct BoneControll {
    Ref<Bone> bone;
    float distance = 0; // camera to bone, world units
    Ref<Transform> bonePoint;

    template <class V>
    void Reflect(V& v) {
        v.Field("bone", bone);
        v.Field("distance", distance);
        v.Field("bonePoint", bonePoint);
    }
};

class ControllBonesScript : public Behaviour {
    EC_COMPONENT(ControllBonesScript, Behaviour)

    Ref<GameObject> bonePointPrefab;
    Ref<Transform> bonePointParent;
    std::vector<Ref<Bone>> bones;
    std::vector<BoneControll> boneControlls;

    template <class V>
    void Reflect(V& v) {
        v.Field("bonePointPrefab", bonePointPrefab);
        v.Field("bonePointParent", bonePointParent);
        v.Field("bones", bones);
        v.Field("boneControlls", boneControlls);
    }

protected:
    void Awake() override { boneControlls.clear(); }
    void Start() override;
    void Update() override;

private:
    Ref<Transform> selectedPoint;
};

} // namespace ec
