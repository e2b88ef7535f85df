#pragma once
// RawImageToParentSize: on creation, fits the raw image of its object inside the parent rectangle,
// keeping the texture's proportions (CanvasExtension::SizeToParent).

#include "RawImage.h"
#include "TypeInfo.h"
#include "ui/CanvasExtension.h"

namespace ec {

class RawImageToParentSize : public Behaviour {
    EC_COMPONENT(RawImageToParentSize, Behaviour)

    // The fraction of the parent's size left free; 0 fills it.
    float padding = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("padding", padding);
        v.Method("SizeToParent", &RawImageToParentSize::SizeToParent);
    }

    void SizeToParent() {
        if (RawImage* image = gameObject().GetComponent<RawImage>())
            CanvasExtension::SizeToParent(*image, padding);
    }

protected:
    void Awake() override { SizeToParent(); }
};

} // namespace ec
