#pragma once
// MeshFilter: the mesh of its object, drawn by the MeshRenderer beside it (and used by mesh colliders).

#include "Component.h"
#include "Mesh.h"
#include "TypeInfo.h"

#include <memory>

namespace ec {

class MeshFilter : public Component {
    EC_COMPONENT(MeshFilter, Component)

    std::shared_ptr<Mesh> sharedMesh;

    template <class V>
    void Reflect(V& v) {
        v.Field("mesh", sharedMesh);
    }

    // The object's own copy of the mesh, made on first use (built-in meshes are shared and must not change).
    std::shared_ptr<Mesh> mesh();

private:
    std::weak_ptr<Mesh> ownedMesh;
};

} // namespace ec
