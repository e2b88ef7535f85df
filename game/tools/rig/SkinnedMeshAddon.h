#pragma once
// SkinnedMeshAddon: lets a skinned mesh made for one copy of a skeleton (the current mesh, clothing for
// instance) be worn by a character with another copy (the donor). At edit time the developer operations
// work out, by bone path names (BonePaths.h), which donor bone stands for each bone of the current mesh
// and store the result; on creation in the running game AttachMesh hands the current mesh those bones.

#include "Engine.h"
#include "Mesh.h"
#include "SkinnedMeshRenderer.h"

#include <string>
#include <vector>

namespace ec {

class SkinnedMeshAddon : public Behaviour {
    EC_COMPONENT(SkinnedMeshAddon, Behaviour)

    bool isAttachOnAwake = true;
    Ref<SkinnedMeshRenderer> currentMeshRenderer; // the worn mesh; the own one when empty
    Ref<SkinnedMeshRenderer> donorMeshRenderer;   // the character's mesh
    Ref<Transform> customDonorBoneRoot;       // where the donor skeleton is searched instead of its root bone
    std::vector<Ref<Transform>> currentBones; // one per bone of the current mesh, in its bone order
    std::vector<Ref<Transform>> donorBones;   // aligned with donorNames
    std::vector<std::string> donorNames;
    std::vector<std::string> currentNames;

    template <class V>
    void Reflect(V& v) {
        v.Field("isAttachOnAwake", isAttachOnAwake);
        v.Field("currentMeshRenderer", currentMeshRenderer);
        v.Field("donorMeshRenderer", donorMeshRenderer);
        v.Field("customDonorBoneRoot", customDonorBoneRoot);
        v.Field("currentBones", currentBones);
        v.Field("donorBones", donorBones);
        v.Field("donorNames", donorNames);
        v.Field("currentNames", currentNames);
        v.Method("AttachMesh", &SkinnedMeshAddon::AttachMesh);
        v.Method("Editor_InitWithoutRootBoneChange", &SkinnedMeshAddon::Editor_InitWithoutRootBoneChange);
        v.Method("Editor_InitWithSelfBones", &SkinnedMeshAddon::Editor_InitWithSelfBones);
        v.Method("SetCustomBoneWithSameName", &SkinnedMeshAddon::SetCustomBoneWithSameName);
        v.Method("RB1", &SkinnedMeshAddon::RB1);
        v.Method("RB2", &SkinnedMeshAddon::RB2);
        v.Method("RB3", &SkinnedMeshAddon::RB3);
    }

    // The run-time attachment: the current mesh gets currentBones as its bones (only while the game runs).
    void AttachMesh();

    // Developer operations (the two Init operations only outside play).
    void Editor_InitWithoutRootBoneChange();
    void Editor_InitWithSelfBones();
    void SetCustomBoneWithSameName();
    void RB1();
    void RB2();
    void RB3();

    // Set when every current bone found a donor bone.
    bool IsChangeMade() const { return isChangeMade; }

protected:
    void Awake() override;

private:
    bool isChangeMade = false;

    // The current mesh, taking the own one when none is set; null (with the error line) when none.
    SkinnedMeshRenderer* CurrentMesh();
    Transform* DonorRoot() const;
    void Init(bool allDonorNodes);
};

} // namespace ec
