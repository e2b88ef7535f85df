#pragma once
// PrimitiveModule: makes a built-in primitive at a position with a uniform scale.

#include "Engine.h"
#include "Mesh.h"

namespace ec {

class PrimitiveModule {
public:
    // A new object at the top of the active scene.
    static GameObject& Create(PrimitiveType type, Vector3 position, float size);
};

} // namespace ec
