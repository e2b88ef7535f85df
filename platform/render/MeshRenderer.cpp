/*
 * Looks the mesh up through the neighbouring MeshFilter on each call, so bounds follow a filter
 * that was changed.
 */
#include "MeshRenderer.h"

#include "Engine.h"
#include "MeshFilter.h"

namespace ec {

std::shared_ptr<Mesh> MeshRenderer::DrawnMesh() const {
    const MeshFilter* f = gameObject().GetComponent<MeshFilter>();
    return f ? f->sharedMesh : nullptr;
}

Bounds MeshRenderer::bounds() const {
    auto mesh = DrawnMesh();
    // With no mesh, the bounds shrink to a point at the object's position.
    if (!mesh)
        return Bounds(transform().Position(), Vector3(0));
    return mesh->bounds().Transformed(transform().LocalToWorldMatrix());
}

GameObject& CreatePrimitive(PrimitiveType type, Transform* parent) {
    // Indexed by the enum's value, so the order must match PrimitiveType: Cube is 3 and picks the
    // fourth name.
    static const char* names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    Scene& scene = parent && parent->gameObject().GetScene() ? *parent->gameObject().GetScene()
                                                             : Engine::Current().ActiveScene();
    GameObject& go =
        scene.CreateObject(names[static_cast<int>(type)], parent ? &parent->gameObject() : nullptr);
    go.AddComponent<MeshFilter>().sharedMesh = Mesh::Builtin(type);
    auto& r = go.AddComponent<MeshRenderer>();
    r.sharedMaterial = r.DrawMaterial();
    return go;
}

} // namespace ec
