#pragma once
// Conversions between screen pixels (from the bottom-left corner) and interface rectangles, through the
// canvas the rectangle belongs to.

#include "Math.h"

namespace ec {

class RectTransform;

class RectTransformUtility {
public:
    // The point of the rectangle's local space under a screen point; false when the element is flat
    // (scaled to zero) or not on a canvas.
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint);
    // The screen point of a world position of an element of this canvas.
    static Vector2 WorldToScreenPoint(RectTransform& anyOnCanvas, Vector3 world);
};

} // namespace ec
