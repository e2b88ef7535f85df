#include "prototypes/arena/FighterCreator.h"

#include "Animator.h"
#include "BoxCollider.h"
#include "Collider.h"
#include "MeshRenderer.h"
#include "RendererComponent.h"
#include "Rigidbody.h"

namespace ec {

namespace {
void SetLayerRecursively(GameObject& go, int layer) {
    go.SetLayer(layer);
    Transform& t = go.transform();
    for (int i = 0; i < t.ChildCount(); ++i)
        SetLayerRecursively(t.GetChild(i).gameObject(), layer);
}
} // namespace

GameObject& FighterCreator::MakeRoot() {
    GameObject& root = Engine::Current().ActiveScene().CreateObject(nameOfObject);
    root.SetActive(false);
    root.transform().SetPositionAndRotation(transform().Position(), transform().Rotation());
    return root;
}

GameObject& FighterCreator::AttachModel(Transform& parent) {
    GameObject& made =
        modelToAttach ? Instantiate(*modelToAttach, &parent) : CreatePrimitive(PrimitiveType::Cube, &parent);
    made.transform().SetLocalPositionAndRotation(Vec3::zero, Quat::Identity());
    model = &made;
    return made;
}

BoxCollider* FighterCreator::AddBoxCollider(GameObject& root, GameObject& modelObject) {
    if (!isHasBoxCollider)
        return nullptr;
    if (isForceRemoveModelCollider)
        for (Collider* existing : modelObject.GetComponentsInChildren<Collider>(true))
            DestroyImmediate(existing);
    auto& box = root.AddComponent<BoxCollider>();
    if (!isUseModelBoxCollider) {
        box.size = fixedBoxColliderSize;
        return &box;
    }
    // The renderers' world boxes, brought into the root's frame.
    const Matrix4x4 toRoot = root.transform().WorldToLocalMatrix();
    bool any = false;
    Bounds fitted;
    for (const RendererComponent* r : modelObject.GetComponentsInChildren<RendererComponent>(true)) {
        const Bounds local = r->bounds().Transformed(toRoot);
        if (any)
            fitted.Encapsulate(local);
        else
            fitted = local;
        any = true;
    }
    if (any) {
        box.center = fitted.center;
        box.size = glm::max(fitted.Size(), Vector3(0.01f));
    }
    return &box;
}

Animator* FighterCreator::AddAnimator(GameObject& modelObject) {
    if (!animatorOnModel)
        return modelObject.GetComponent<Animator>();
    auto* anim = modelObject.GetComponent<Animator>();
    if (!anim)
        anim = &modelObject.AddComponent<Animator>();
    anim->controller = animatorOnModel;
    return anim;
}

Rigidbody* FighterCreator::AddRigidbody(GameObject& root) {
    if (!isUsePhysicRigidbody)
        return nullptr;
    auto& body = root.AddComponent<Rigidbody>();
    body.SetUseGravity(isUseGravity);
    body.SetIsKinematic(isKinematic);
    return &body;
}

void FighterCreator::Finish(GameObject& root) {
    SetLayerRecursively(root, layerID);
    root.SetActive(true);
}

} // namespace ec
