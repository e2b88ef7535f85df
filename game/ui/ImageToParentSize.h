#pragma once
// ImageToParentSize: on creation, fits the image of its object inside the parent rectangle, keeping the
// sprite's proportions (CanvasExtension::SizeToParent).

#include "Image.h"
#include "TypeInfo.h"
#include "ui/CanvasExtension.h"

namespace ec {

class ImageToParentSize : public Behaviour {
    EC_COMPONENT(ImageToParentSize, Behaviour)

    // The fraction of the parent's size left free; 0 fills it.
    float padding = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("padding", padding);
        v.Method("SizeToParent", &ImageToParentSize::SizeToParent);
    }

    void SizeToParent() {
        if (Image* image = gameObject().GetComponent<Image>())
            CanvasExtension::SizeToParent(*image, padding);
    }

protected:
    void Awake() override { SizeToParent(); }
};

} // namespace ec
