/*
 * Converts between screen pixels and an element's own coordinates by way of the root canvas above
 * the element. The containment test builds on the conversion, so a failed conversion counts as a
 * miss.
 */
#include "RectTransformUtility.h"

#include "Canvas.h"
#include "GameObject.h"
#include "RectTransform.h"

#include <cmath>

namespace ec {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
    Canvas* canvas = Canvas::Of(rect.gameObject());
    if (!canvas)
        return false;
    rect.ApplyLayoutUpward();
    Vector3 world = canvas->RootCanvas().ScreenToWorld(screenPoint);
    const Matrix4x4& m = rect.transform().LocalToWorldMatrix();
    // Solve within the element's plane: the xy columns only, so a zero z scale does not matter.
    Vector3 ax(m[0]), ay(m[1]), origin(m[3]);
    Vector3 n = glm::cross(ax, ay);
    float len2 = glm::dot(n, n);
    if (len2 < 1e-20f)
        return false;
    Vector3 d = world - origin;
    // Writes d as u * ax + v * ay and isolates each factor with a cross product. With ax =
    // (2,0,0), ay = (0,4,0) and d = (6,4,0), n is (0,0,8), len2 is 64 and the result is 192/64 = 3
    // and 64/64 = 1.
    localPoint = {glm::dot(glm::cross(d, ay), n) / len2, glm::dot(glm::cross(ax, d), n) / len2};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.GetRect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(RectTransform& anyOnCanvas, Vector3 world) {
    Canvas* canvas = Canvas::Of(anyOnCanvas.gameObject());
    return canvas ? canvas->RootCanvas().WorldToScreen(world) : Vector2(world.x, world.y);
}

} // namespace ec
