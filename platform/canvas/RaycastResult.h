#pragma once
// RaycastResult: one interface element under a screen point, as the hit tester reports it. Lists of
// results are sorted topmost first.

#include "GameObject.h"
#include "Math.h"
#include "Ref.h"

namespace ec {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition{0, 0};
    Vector3 worldPosition{0, 0, 0};
    int sortingOrder = 0; // of the canvas the element draws in
    int depth = 0;        // drawing position within its canvas; larger draws later (on top)

    bool IsValid() const { return static_cast<bool>(gameObject); }
};

} // namespace ec
