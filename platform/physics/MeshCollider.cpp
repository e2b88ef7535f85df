/*
 * Gives a collider a Bullet triangle mesh shape. PhysicsWorld first calls ResolveMesh, which asks
 * the installed provider when no mesh was set, then takes the mesh pointer from Describe and hands
 * it to BuildShape, which copies the scaled triangles. A change is detected by comparing that
 * pointer, so new geometry has to come as a new mesh object, as SetTriangles makes.
 */
#include "MeshCollider.h"

#include "BulletConvert.h"
#include "GameObject.h"
#include "Log.h"
#include "Transform.h"

namespace ec {

namespace {

MeshCollider::MeshProvider& Provider() {
    static MeshCollider::MeshProvider provider;
    return provider;
}

// The vertex and index arrays a Bullet triangle mesh reads, with the positions already scaled.
struct MeshStorage {
    // Bullet keeps pointers into these vectors, not copies, so they must not change while the
    // shape lives. `array` is declared last because its constructor reads the other two.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;

    // Four vertices and six indices give 12 scalars and 2 triangles; the strides are the bytes of
    // three values.
    MeshStorage(const TriangleMesh& mesh, Vector3 scale)
        : vertices(Scaled(mesh, scale)), indices(mesh.indices.begin(), mesh.indices.end()),
          array(static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(vertices.size() / 3), vertices.data(),
                3 * static_cast<int>(sizeof(btScalar))) {}

    static std::vector<btScalar> Scaled(const TriangleMesh& mesh, Vector3 scale) {
        std::vector<btScalar> out;
        out.reserve(mesh.vertices.size() * 3);
        for (Vector3 v : mesh.vertices) {
            Vector3 s = v * scale;
            out.insert(out.end(), {s.x, s.y, s.z});
        }
        return out;
    }
};

// A triangle mesh shape that owns its arrays (the storage base is built before the shape reads it).
class OwningMeshShape final : private MeshStorage, public btBvhTriangleMeshShape {
public:
    OwningMeshShape(const TriangleMesh& mesh, Vector3 scale)
        : MeshStorage(mesh, scale), btBvhTriangleMeshShape(&array, true) {}
};

} // namespace

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<uint32_t> indices,
                                std::vector<Vector2> uvs) {
    sharedMesh = std::make_shared<TriangleMesh>(std::move(vertices), std::move(indices), std::move(uvs));
}

void MeshCollider::SetMeshProvider(MeshProvider provider) {
    Provider() = std::move(provider);
}

void MeshCollider::ResolveMesh() {
    if (!sharedMesh && Provider())
        sharedMesh = Provider()(gameObject());
}

detail::ShapeDesc MeshCollider::Describe() const {
    detail::ShapeDesc d;
    d.kind = detail::ShapeKind::Mesh;
    d.mesh = sharedMesh.get();
    return d;
}

void MeshCollider::Assign(const detail::ShapeDesc&) {}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const detail::ShapeDesc& d, Vector3 scale) const {
    const auto* mesh = static_cast<const TriangleMesh*>(d.mesh);
    // Returning null leaves the collider without a Bullet shape, and the world then makes no
    // object for it.
    if (!mesh)
        return nullptr;
    if (std::string problem = mesh->Problem(); !problem.empty()) {
        Log::Errorf("{}: the mesh cannot be used: {}", Describing(), problem);
        return nullptr;
    }
    return std::make_unique<OwningMeshShape>(*mesh, scale);
}

Bounds MeshCollider::GetBounds() const {
    const Transform& t = transform();
    Bounds b(t.Position(), Vector3(0));
    if (!sharedMesh || sharedMesh->vertices.empty())
        return b;
    // Starting from the first vertex keeps the object's own position out of the box when the mesh
    // lies away from it.
    b = Bounds(t.TransformPoint(sharedMesh->vertices[0]), Vector3(0));
    for (Vector3 v : sharedMesh->vertices)
        b.Encapsulate(t.TransformPoint(v));
    return b;
}

} // namespace ec
