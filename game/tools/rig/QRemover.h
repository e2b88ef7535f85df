#pragma once
// QRemover: switches renderers on or off, or removes renderers, mesh filters, colliders, particle systems
// or QBone markers, on every descendant of its node (and on the node itself with isForCurrentTransformToo).
// Each operation ends with its own name as a plain log line. Removals happen at once outside play (the
// developer's tooling) and at the end of the frame while the game runs.

#include "Engine.h"

#include <functional>

namespace ec {

class QRemover : public Behaviour {
    EC_COMPONENT(QRemover, Behaviour)

    bool isForCurrentTransformToo = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("isForCurrentTransformToo", isForCurrentTransformToo);
        v.Method("EnableSMRs", &QRemover::EnableSMRs);
        v.Method("DisableSMRs", &QRemover::DisableSMRs);
        v.Method("EnableMRs", &QRemover::EnableMRs);
        v.Method("DisableMRs", &QRemover::DisableMRs);
        v.Method("RemovePS", &QRemover::RemovePS);
        v.Method("RemoveQBones", &QRemover::RemoveQBones);
        v.Method("RemoveColliders", &QRemover::RemoveColliders);
        v.Method("RemoveMeshFilters", &QRemover::RemoveMeshFilters);
        v.Method("RemoveMeshRenderers", &QRemover::RemoveMeshRenderers);
        v.Method("RemoveSkinnedMeshRenderers", &QRemover::RemoveSkinnedMeshRenderers);
    }

    void EnableSMRs();
    void DisableSMRs();
    void EnableMRs();
    void DisableMRs();
    void RemovePS();
    void RemoveQBones();
    void RemoveColliders();
    void RemoveMeshFilters();
    void RemoveMeshRenderers();
    void RemoveSkinnedMeshRenderers();

private:
    // Runs step on the own node (when asked) and every descendant, depth first, then logs name.
    void ForEachNode(const char* name, const std::function<void(GameObject&)>& step);
    template <class T>
    void Remove(const char* name);
    template <class T>
    void SetEnabled(const char* name, bool enabled);
};

} // namespace ec
