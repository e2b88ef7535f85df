#pragma once
// MeshCollider: static triangle geometry from a TriangleMesh (object-space positions, scaled by the
// object's world scale). Ray hits on it report the triangle and its texture coordinate. The mesh comes
// from `sharedMesh` (scene data, or SetTriangles); when that is empty at the first physics step, the mesh
// provider is asked for the object's own mesh: the render module installs one that reads the object's
// rendered mesh, so a MeshCollider added beside a mesh renderer takes its shape, and the physics module
// needs nothing from the renderer. A triangle mesh cannot move with a dynamic body: on one it is left out
// (with an error) until the body is kinematic; on a kinematic body it follows the body.

#include "Collider.h"
#include "TriangleMesh.h"

#include <functional>
#include <memory>
#include <vector>

namespace ec {

class MeshCollider final : public Collider {
    EC_COMPONENT(MeshCollider, Collider)
public:
    std::shared_ptr<TriangleMesh> sharedMesh;

    template <class V>
    void Reflect(V& v) {
        v.Field("sharedMesh", sharedMesh);
    }

    // Replaces the mesh with these triangles (three indices each) and optional per-vertex uvs.
    void SetTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                      std::vector<Vector2> uvs = {});
    Bounds GetBounds() const override;

    // Answers "which mesh does this object draw?", or null. One provider for the process.
    using MeshProvider = std::function<std::shared_ptr<TriangleMesh>(const GameObject&)>;
    static void SetMeshProvider(MeshProvider provider);

protected:
    detail::ShapeDesc Describe() const override;
    bool Matches(const detail::ShapeDesc& d) const override { return sharedMesh.get() == d.mesh; }
    void Assign(const detail::ShapeDesc& d) override;
    std::unique_ptr<btCollisionShape> BuildShape(const detail::ShapeDesc& d, Vector3 scale) const override;

private:
    friend class PhysicsWorld;
    // Fills sharedMesh from the provider when it is empty.
    void ResolveMesh();
};

} // namespace ec
