#pragma once
// SkeletonDraw: collects the bones of a rig by parts of their names, for drawing their connections.

#include "Engine.h"

#include <string>
#include <vector>

namespace ec {

class SkeletonDraw : public Behaviour {
    EC_COMPONENT(SkeletonDraw, Behaviour)

    std::vector<Ref<Transform>> bones;
    bool isDrawGizmoConnections = false;
    std::vector<std::string> boneNameContains;

    template <class V>
    void Reflect(V& v) {
        v.Field("bones", bones);
        v.Field("isDrawGizmoConnections", isDrawGizmoConnections);
        v.Field("boneNameContains", boneNameContains);
        v.Method("InitBoneNames1", &SkeletonDraw::InitBoneNames1);
        v.Method("ConnectBonesByNames", &SkeletonDraw::ConnectBonesByNames);
    }

    void InitBoneNames1() { boneNameContains = {"Pelvis", "Head"}; }
    // bones := for each text in order, every node of the sub-tree (the object first) whose name contains
    // the text or the text with its first letter in upper case; a node may be listed once per text.
    void ConnectBonesByNames();
};

} // namespace ec
