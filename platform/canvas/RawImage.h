#pragma once
// RawImage: draws a whole texture (or the part uvRect names) in its rectangle: run-time textures such
// as captures and render textures, which are not cut into sprites. Without a texture it draws its colour.

#include "Graphic.h"
#include "Texture.h"

#include <memory>

namespace ec {

class RawImage : public Graphic {
    EC_COMPONENT(RawImage, Graphic)

    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    template <class V>
    void Reflect(V& v) {
        v.Field("texture", texture);
        v.Field("uvRect", uvRect);
    }

    // Sets the size delta to the texture's size in pixels.
    void SetNativeSize();

    void PopulateMesh(CanvasMesh& mesh, const Rect& rect) override;
};

} // namespace ec
