#pragma once
// InverseMask: a mask that shows its children outside a shape instead of inside it. On creation it cuts
// the shape of targetImage's sprite (its opaque pixels; the texture must be readable) out of the middle of
// an opaque white frame twice the sprite's size, gives that frame as a sprite to the image on its own
// object (adding one if needed) and adds a mask that does not draw its own graphic. Children are then
// visible everywhere in the frame except inside the shape.

#include "Image.h"
#include "Sprite.h"
#include "Texture2D.h"
#include "TypeInfo.h"

#include <memory>

namespace ec {

class InverseMask : public Behaviour {
    EC_COMPONENT(InverseMask, Behaviour)

    // The image whose sprite gives the shape.
    Ref<Image> targetImage;
    std::shared_ptr<Sprite> _inverseSprite;
    std::shared_ptr<Texture2D> _newTexture;
    Ref<Image> _selfImage;

    template <class V>
    void Reflect(V& v) {
        v.Field("targetImage", targetImage);
    }

    void InverseSprite();

protected:
    void Awake() override { InverseSprite(); }
};

} // namespace ec
