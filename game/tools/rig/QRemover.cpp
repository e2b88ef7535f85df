/*
 * Applies one operation to the objects of a node's sub-tree. Each public operation chooses a
 * component type and a log name and hands them to Remove or SetEnabled. These wrap the work on a
 * single object in a lambda, which ForEachNode runs on the chosen objects before it logs the name.
 */
#include "tools/rig/QRemover.h"

#include "Collider.h"
#include "Log.h"
#include "Mesh.h"
#include "MeshFilter.h"
#include "MeshRenderer.h"
#include "ParticleSystem.h"
#include "SkinnedMeshRenderer.h"
#include "tools/rig/QBone.h"

namespace ec {

void QRemover::ForEachNode(const char* name, const std::function<void(GameObject&)>& step) {
    // The objects are gathered before the first step runs, so destroying components never happens
    // in the middle of the tree walk.
    std::vector<GameObject*> nodes;
    gameObject().ForEachInTree([&](GameObject& go) { nodes.push_back(&go); });
    for (GameObject* go : nodes)
        if (go != &gameObject() || isForCurrentTransformToo)
            step(*go);
    Log::Info(name);
}

// The template is private and instantiated only by the operations below, so its body can stay in
// this source file instead of the header.
template <class T>
void QRemover::Remove(const char* name) {
    const bool playing = Engine::Current().IsPlaying();
    ForEachNode(name, [playing](GameObject& go) {
        if (T* c = go.GetComponent<T>()) {
            if (playing)
                Destroy(c);
            else
                DestroyImmediate(c);
        }
    });
}

template <class T>
void QRemover::SetEnabled(const char* name, bool enabled) {
    ForEachNode(name, [enabled](GameObject& go) {
        if (T* r = go.GetComponent<T>())
            r->SetEnabled(enabled);
    });
}

void QRemover::EnableSMRs() {
    SetEnabled<SkinnedMeshRenderer>("EnableSMRs", true);
}
void QRemover::DisableSMRs() {
    SetEnabled<SkinnedMeshRenderer>("DisableSMRs", false);
}
void QRemover::EnableMRs() {
    SetEnabled<MeshRenderer>("EnableMRs", true);
}
void QRemover::DisableMRs() {
    SetEnabled<MeshRenderer>("DisableMRs", false);
}
void QRemover::RemovePS() {
    Remove<ParticleSystem>("RemovePS");
}
void QRemover::RemoveQBones() {
    Remove<QBone>("RemoveQBones");
}
void QRemover::RemoveColliders() {
    Remove<Collider>("RemoveColliders");
}
void QRemover::RemoveMeshFilters() {
    Remove<MeshFilter>("RemoveMeshFilters");
}
void QRemover::RemoveMeshRenderers() {
    Remove<MeshRenderer>("RemoveMeshRenderers");
}
void QRemover::RemoveSkinnedMeshRenderers() {
    Remove<SkinnedMeshRenderer>("RemoveSkinnedMeshRenderers");
}

} // namespace ec
