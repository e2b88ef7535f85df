/*
 * Reads the shared mesh's bounds, logs them and creates a marker child; without a mesh filter or
 * mesh it does nothing, and without a scene it only logs.
 */
#include "tools/rig/CenterOfMesh.h"

#include "Log.h"
#include "Mesh.h"
#include "MeshFilter.h"

#include <fmt/format.h>

namespace ec {

void CenterOfMesh::SpawnInCenter() {
    auto* filter = gameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh)
        return;
    const Bounds& b = filter->sharedMesh->bounds();
    Log::Info(fmt::format("Center: ({:.2f}, {:.2f}, {:.2f}), Extents: ({:.2f}, {:.2f}, {:.2f})", b.center.x,
                          b.center.y, b.center.z, b.extents.x, b.extents.y, b.extents.z));
    Scene* scene = gameObject().GetScene();
    if (!scene)
        return; // a template takes no new objects
    // Each call creates another "Test" child; one from an earlier call is not reused.
    GameObject& marker = scene->CreateObject("Test", &gameObject());
    marker.transform().SetPosition(transform().Position() + b.center * transform().LossyScale());
}

} // namespace ec
