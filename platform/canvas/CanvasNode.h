#pragma once
// CanvasNode: the canvas components of one object, found in one pass over its components by their
// registered type (TypeInfo::IsA) instead of dynamic_cast, which the layout, hit-test and batching walks
// would otherwise pay for on every object of every canvas in every frame. Find<T> is the single-type form.

#include "GameObject.h"
#include "TypeInfo.h"

namespace ec {

class Canvas;
class CanvasGroup;
class Graphic;
class Mask;
class RectTransform;

struct CanvasNode {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    Mask* mask = nullptr;
    CanvasGroup* group = nullptr;
    Canvas* canvas = nullptr;

    static CanvasNode Of(const GameObject& go);

    // The first component of the object that is a T (T must declare EC_COMPONENT).
    template <class T>
    static T* Find(const GameObject& go) {
        const TypeInfo* want = &TypeOf<T>();
        for (const auto& c : go.Components())
            for (const TypeInfo* t = &c->Type(); t; t = t->base)
                if (t == want)
                    return static_cast<T*>(c.get());
        return nullptr;
    }
};

} // namespace ec
