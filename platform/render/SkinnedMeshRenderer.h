#pragma once
// SkinnedMeshRenderer: draws a mesh deformed by bones with linear-blend skinning: each vertex is moved by
// up to four bones, bone i contributing weight_i x (bone i's current local-to-world x bindpose i) applied
// to the bind-pose vertex. The skinned vertices are computed on the CPU once per drawn frame (BakeMesh
// gives them to tools and tests). Without bones, or with fewer bones than the mesh's bind poses, the mesh
// is drawn undeformed at the renderer's own transform.

#include "Mesh.h"
#include "Ref.h"
#include "RendererComponent.h"
#include "Transform.h"

#include <memory>
#include <vector>

namespace ec {

class SkinnedMeshRenderer : public RendererComponent {
    EC_COMPONENT(SkinnedMeshRenderer, RendererComponent)
    SkinnedMeshRenderer() : RendererComponent(RendererKind::SkinnedMesh) {}

    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    bool updateWhenOffscreen = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("mesh", sharedMesh);
        v.Field("bones", bones);
        v.Field("rootBone", rootBone);
        v.Field("updateWhenOffscreen", updateWhenOffscreen);
    }

    // True when every bind pose has a live bone.
    bool CanSkin() const;
    // The skinned vertices and normals in world space into out (replacing its content).
    void BakeMesh(Mesh& out) const;
    // The mesh the renderer draws this frame, in world space when skinned (updated by the renderer).
    const std::shared_ptr<Mesh>& SkinnedMesh() const;
    Bounds bounds() const override;

private:
    mutable std::shared_ptr<Mesh> skinned;
};

} // namespace ec
