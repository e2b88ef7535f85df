#pragma once
// RagdollCopier: a designer's tool that copies a ragdoll set-up (colliders, rigid bodies, joints) from one
// character hierarchy onto another with the same layout. Objects are paired by their position in the
// hierarchy order (each object before its children, depth first); a joint is reconnected to the body of
// the same name under the new root.

#include "Engine.h"

#include <string_view>

namespace ec {

class Rigidbody;

class RagdollCopier : public Behaviour {
    EC_COMPONENT(RagdollCopier, Behaviour)

    Ref<GameObject> _originalRagdollRoot;
    Ref<GameObject> _newRagdollRoot;

    template <class V>
    void Reflect(V& v) {
        v.Field("_originalRagdollRoot", _originalRagdollRoot);
        v.Field("_newRagdollRoot", _newRagdollRoot);
        v.Method("CopyRagdoll", &RagdollCopier::CopyRagdoll);
    }

    void CopyRagdoll();

    // Depth first over the children of `parent`: a child with this name that carries a rigid body, else the
    // first hit in that child's subtree; null when none.
    static Rigidbody* FindRigidbodyInHierarchy(Transform& parent, std::string_view name);

private:
    static Component& CopyComponent(const Component& source, GameObject& destination);
};

} // namespace ec
