/*
 * Swaps sharedMesh for a private copy, and copies again once sharedMesh is pointed at another
 * mesh.
 */
#include "MeshFilter.h"

namespace ec {

std::shared_ptr<Mesh> MeshFilter::mesh() {
    auto owned = ownedMesh.lock();
    if (owned && owned == sharedMesh)
        return owned;
    sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    ownedMesh = sharedMesh;
    return sharedMesh;
}

} // namespace ec
