#pragma once
// SpriteRenderer: draws a sprite as a quad in the object's XY plane, its pivot at the object's position,
// one world unit per pixelsPerUnit pixels, tinted by colour, optionally mirrored. Sprites are transparent
// and drawn back to front after opaque objects, by sortingOrder first; runs of sprites with the same
// texture and material are drawn in one call.

#include "RendererComponent.h"
#include "Sprite.h"

#include <memory>

namespace ec {

class SpriteRenderer : public RendererComponent {
    EC_COMPONENT(SpriteRenderer, RendererComponent)
    SpriteRenderer() : RendererComponent(RendererKind::Sprite) {}

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("sprite", sprite);
        v.Field("color", color);
        v.Field("flipX", flipX);
        v.Field("flipY", flipY);
    }

    // The four corners in world space, for the sprite's bottom left, top left, top right and bottom right
    // texture corners (mirrored in place when flipped).
    std::array<Vector3, 4> WorldCorners() const;
    Bounds bounds() const override;

protected:
    std::shared_ptr<Material> DefaultMaterial() const override;
};

} // namespace ec
