/*
 * Sorts an object's components into the slots of a CanvasNode by climbing each one's chain of base
 * types until a wanted type turns up.
 */
#include "CanvasNode.h"

#include "Canvas.h"
#include "CanvasGroup.h"
#include "Graphic.h"
#include "Mask.h"
#include "RectTransform.h"

namespace ec {

CanvasNode CanvasNode::Of(const GameObject& go) {
    static const TypeInfo* rectType = &TypeOf<RectTransform>();
    static const TypeInfo* graphicType = &TypeOf<Graphic>();
    static const TypeInfo* maskType = &TypeOf<Mask>();
    static const TypeInfo* groupType = &TypeOf<CanvasGroup>();
    static const TypeInfo* canvasType = &TypeOf<Canvas>();
    CanvasNode n;
    for (const auto& c : go.Components()) {
        // Starting at the concrete type and following base lets a class derived from Graphic fill
        // the graphic slot.
        for (const TypeInfo* t = &c->Type(); t; t = t->base) {
            // The first match keeps its slot; a later one falls through to continue and climbs on.
            if (t == rectType && !n.rect)
                n.rect = static_cast<RectTransform*>(c.get());
            else if (t == graphicType && !n.graphic)
                n.graphic = static_cast<Graphic*>(c.get());
            else if (t == maskType && !n.mask)
                n.mask = static_cast<Mask*>(c.get());
            else if (t == groupType && !n.group)
                n.group = static_cast<CanvasGroup*>(c.get());
            else if (t == canvasType && !n.canvas)
                n.canvas = static_cast<Canvas*>(c.get());
            else
                continue;
            // Reached only after a slot was filled, so one component fills at most one.
            break;
        }
    }
    return n;
}

} // namespace ec
