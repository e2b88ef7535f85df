#pragma once
// FighterCreator: what the enemy and player builders share: where the model comes from, the box collider
// and rigid body to add, the state machine to give the model, the clips to hand over and the layer of the
// whole tree, with the building steps both use. The builders run when asked by name (the arena's set-up,
// the developer overlay); each call first removes what the previous one made.

#include "AnimationClip.h"
#include "AnimatorController.h"
#include "Engine.h"

#include <memory>
#include <string>
#include <vector>

namespace ec {

class Animator;
class BoxCollider;
class Rigidbody;

class FighterCreator : public Behaviour {
public:
    // Reflection glue of an abstract base (EC_COMPONENT is for concrete types).
    using Super = Behaviour;
    static constexpr const char* kTypeName = "FighterCreator";
    using Clip = std::shared_ptr<AnimationClip>;

    std::string nameOfObject;
    Ref<GameObject> modelToAttach; // a template or a scene object; a cube when empty
    bool isHasBoxCollider = true;
    bool isUseModelBoxCollider = true;
    Vector3 fixedBoxColliderSize{1, 1, 1};
    bool isForceRemoveModelCollider = false;
    std::shared_ptr<AnimatorController> animatorOnModel;
    bool isUsePhysicRigidbody = true;
    bool isUseGravity = false;
    bool isKinematic = true;
    Clip deathClip;
    Clip walkClip;
    Clip runClip;
    Clip idleClip;
    std::vector<Clip> animations;
    int layerID = 0;
    int testAnimationToPlayId = 0;
    float testAnimationCrossfade = 0;
    Ref<GameObject> model; // the model of the last build

    template <class V>
    void Reflect(V& v) {
        v.Field("nameOfObject", nameOfObject);
        v.Field("modelToAttach", modelToAttach);
        v.Field("isHasBoxCollider", isHasBoxCollider);
        v.Field("isUseModelBoxCollider", isUseModelBoxCollider);
        v.Field("fixedBoxColliderSize", fixedBoxColliderSize);
        v.Field("isForceRemoveModelCollider", isForceRemoveModelCollider);
        v.Field("animatorOnModel", animatorOnModel);
        v.Field("isUsePhysicRigidbody", isUsePhysicRigidbody);
        v.Field("isUseGravity", isUseGravity);
        v.Field("isKinematic", isKinematic);
        v.Field("deathClip", deathClip);
        v.Field("walkClip", walkClip);
        v.Field("runClip", runClip);
        v.Field("idleClip", idleClip);
        v.Field("animations", animations);
        v.Field("layerID", layerID);
        v.Field("testAnimationToPlayId", testAnimationToPlayId);
        v.Field("testAnimationCrossfade", testAnimationCrossfade);
        v.Field("model", model);
    }

protected:
    // A new, inactive root named nameOfObject at the creator's position and rotation; activated by
    // Finish once its components are filled in, so their creation hooks see the finished object.
    GameObject& MakeRoot();
    // The model (a copy of modelToAttach, else a cube) under parent at zero local position and rotation.
    GameObject& AttachModel(Transform& parent);
    // The box collider on root, fitted around the model's renderers or of the fixed size; null without
    // isHasBoxCollider.
    BoxCollider* AddBoxCollider(GameObject& root, GameObject& modelObject);
    // The model's state machine with animatorOnModel; null without one.
    Animator* AddAnimator(GameObject& modelObject);
    // The rigid body on root; null without isUsePhysicRigidbody.
    Rigidbody* AddRigidbody(GameObject& root);
    // Hands the clips and the parts to the fighter.
    template <class Fighter>
    void Fill(Fighter& fighter, GameObject& modelObject, Animator* anim, BoxCollider* box, Rigidbody* body) {
        fighter.model = &modelObject;
        fighter.animator = anim;
        fighter.bc = box;
        fighter.rb = body;
        fighter.deathClip = deathClip;
        fighter.walkClip = walkClip;
        fighter.runClip = runClip;
        fighter.idleClip = idleClip;
        fighter.animations = animations;
    }
    // Puts the whole tree on layerID and switches it on.
    void Finish(GameObject& root);
};

} // namespace ec
