/*
 * Shared building steps for fighters. A builder starts from an inactive root, hangs a model in its
 * tree, adds the optional collider, animator controller and rigid body, and calls Finish last. The
 * collider step measures the model, so the model must already stand at its final place by then.
 * Steps that are switched off return null, which Fill passes on to the fighter as it is.
 */
#include "prototypes/arena/FighterCreator.h"

#include "Animator.h"
#include "BoxCollider.h"
#include "Collider.h"
#include "MeshRenderer.h"
#include "Rigidbody.h"
#include "prototypes/physics/CreateBoxColliderByInternals.h"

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
    // This test comes first, so isForceRemoveModelCollider has no effect when isHasBoxCollider is
    // off: the model then keeps its own colliders.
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
    CreateBoxColliderByInternals::FitAround(box, root.transform(), modelObject);
    return &box;
}

Animator* FighterCreator::AddAnimator(GameObject& modelObject) {
    // With no controller to assign, the model's own Animator is returned untouched, or null if it
    // has none.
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
    // The layer is set while the tree is still inactive, so hooks that run on activation already
    // find it on every child.
    SetLayerRecursively(root, layerID);
    root.SetActive(true);
}

} // namespace ec
