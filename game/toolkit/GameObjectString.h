#pragma once
// GameObjectString: a named reference to a scene object (see NamedReference.h). The accessors act on the
// bound object and require it to be bound (an empty one throws NullReferenceError).

#include "toolkit/NamedReference.h"

namespace ec {

struct GameObjectString : NamedReferenceOf<GameObject> {
    GameObject& gameObject() const { return *Value; }
    Transform& transform() const { return Value->transform(); }
    void SetActive(bool value) const { Value->SetActive(value); }
};

} // namespace ec
