#pragma once
// RigidbodyReuse: puts the physical parts of a recycled object back into the pose they had when the object
// was created, at rest, whenever the object is switched on again (PoolModule hands copies out that way).

#include "Engine.h"
#include "Rigidbody.h"

#include <vector>

namespace ec {

class RigidbodyReuse : public Behaviour {
    EC_COMPONENT(RigidbodyReuse, Behaviour)

    template <class V>
    void Reflect(V& v) {
        v.Field("isReuseOnEnable", isReuseOnEnable);
        v.Field("rigidbodies", rigidbodies);
        v.Method("Reuse", &RigidbodyReuse::Reuse);
    }

    // Each body back to its remembered local pose, with no linear or angular velocity.
    void Reuse();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool isReuseOnEnable = true;
    std::vector<Ref<Rigidbody>> rigidbodies;
    // By body index, taken on creation.
    std::vector<Vector3> defaultLocalPos;
    std::vector<Quaternion> defaultLocalRotation;
};

} // namespace ec
