#include "prototypes/physics/CreateBoxColliderByInternals.h"

#include "MeshRenderer.h"

namespace ec {

void CreateBoxColliderByInternals::CreateBoxCollider() {
    auto& box = gameObject().AddComponent<BoxCollider>();
    FitAround(box, transform(), gameObject());
}

bool CreateBoxColliderByInternals::FitAround(BoxCollider& box, const Transform& frame,
                                             const GameObject& content) {
    // The box starts from the first mesh, not from the world origin, and is kept in the collider's own
    // frame: a world-space box would be off by the object's pose and always reach back to the origin.
    const Matrix4x4 toLocal = frame.WorldToLocalMatrix();
    bool any = false;
    Bounds fitted;
    for (const MeshRenderer* r : content.GetComponentsInChildren<MeshRenderer>(true)) {
        const Bounds local = r->bounds().Transformed(toLocal);
        if (any)
            fitted.Encapsulate(local);
        else
            fitted = local;
        any = true;
    }
    if (!any)
        return false;
    box.center = fitted.center;
    box.size = glm::max(fitted.Size(), Vector3(1e-3f));
    return true;
}

} // namespace ec
