/*
 * Combines colour and tint channel by channel for drawing, and finds the rectangle and canvas
 * through the object without keeping pointers to them.
 */
#include "Graphic.h"

#include "Canvas.h"
#include "CanvasNode.h"
#include "GameObject.h"
#include "RectTransform.h"

namespace ec {

Color Graphic::DrawColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

RectTransform* Graphic::GetRectTransform() const {
    return CanvasNode::Find<RectTransform>(gameObject());
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::Of(gameObject());
}

} // namespace ec
