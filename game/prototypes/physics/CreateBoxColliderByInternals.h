#pragma once
// CreateBoxColliderByInternals: gives its object a box collider fitted around the meshes drawn in its
// sub-tree (the object included).

#include "BoxCollider.h"
#include "Engine.h"

namespace ec {

class CreateBoxColliderByInternals : public Behaviour {
    EC_COMPONENT(CreateBoxColliderByInternals, Behaviour)

    template <class V>
    void Reflect(V& v) {
        v.Method("CreateBoxCollider", &CreateBoxColliderByInternals::CreateBoxCollider);
    }

    void CreateBoxCollider();

    // Fits box, in the frame of `frame`'s object, around the world bounds of every mesh renderer under
    // `content` (inactive ones too). False, leaving the box as it is, when there is none.
    static bool FitAround(BoxCollider& box, const Transform& frame, const GameObject& content);
};

} // namespace ec
