#pragma once
// PointerEventData: the state of the pointer that the event system passes to the handlers: where it is,
// where it was pressed, what it pressed, what it is over and drags, and the hit lists behind those.

#include "GameObject.h"
#include "Math.h"
#include "RaycastResult.h"
#include "Ref.h"

namespace ec {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0}; // pixels from the bottom-left corner
    Vector2 delta{0, 0};    // since the last processed sample
    Vector2 pressPosition{0, 0};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;    // the hit object the pointer is over
    Ref<GameObject> pointerPress;    // the object that handled the press (or will get the click)
    Ref<GameObject> rawPointerPress; // the hit object at the press
    Ref<GameObject> pointerDrag;     // the object that receives drag events
    bool eligibleForClick = false;
    bool dragging = false;
    // A pointer-down handler may clear it so that dragging starts with the first movement (sliders).
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    // A handler may mark the event used; later handlers of the same call still run.
    bool used = false;

    bool IsPointerMoving() const { return delta != Vector2(0); }
};

} // namespace ec
