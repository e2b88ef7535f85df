#pragma once
// CenterOfMesh: marks the centre of the object's mesh with a child object named "Test" (a developer
// operation), and logs the mesh's bounds.

#include "Engine.h"

namespace ec {

class CenterOfMesh : public Behaviour {
    EC_COMPONENT(CenterOfMesh, Behaviour)

    template <class V>
    void Reflect(V& v) {
        v.Method("SpawnInCenter", &CenterOfMesh::SpawnInCenter);
    }

    void SpawnInCenter();
};

} // namespace ec
