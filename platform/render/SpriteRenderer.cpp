/*
 * Turns the sprite's pixel rectangle and pivot into a world-space quad, from which the bounds are
 * taken, and supplies the material for sprites.
 */
#include "SpriteRenderer.h"

#include "Transform.h"

namespace ec {

std::array<Vector3, 4> SpriteRenderer::WorldCorners() const {
    // Without a sprite, or with a scale of zero or less, the quad is one unit square, centred on
    // the object.
    float w = 1, h = 1, px = 0.5f, py = 0.5f;
    if (sprite && sprite->pixelsPerUnit > 0) {
        w = sprite->rect.width / sprite->pixelsPerUnit;
        h = sprite->rect.height / sprite->pixelsPerUnit;
        px = sprite->pivot.x / sprite->pixelsPerUnit;
        py = sprite->pivot.y / sprite->pixelsPerUnit;
    }
    // Corner i keeps its texture coordinate; a flip mirrors the positions about the pivot.
    float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    // With w = 2, px = 0.5 and flipX, x0 becomes 0.5 and x1 becomes -1.5.
    float x0 = -px * sx, x1 = (w - px) * sx, y0 = -py * sy, y1 = (h - py) * sy;
    const Matrix4x4& m = transform().LocalToWorldMatrix();
    auto at = [&](float x, float y) {
        return Vector3(m * Vector4(x, y, 0, 1));
    };
    return {at(x0, y0), at(x0, y1), at(x1, y1), at(x1, y0)};
}

Bounds SpriteRenderer::bounds() const {
    auto c = WorldCorners();
    Bounds b(c[0], Vector3(0));
    for (int i = 1; i < 4; ++i)
        b.Encapsulate(c[i]);
    return b;
}

std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() const {
    static std::shared_ptr<Material> m;
    // The lookup repeats until the shader is found; after that one material is shared.
    if (!m)
        if (auto s = Shader::Find("Edgecart/Sprite"))
            m = std::make_shared<Material>(s);
    return m ? m : RendererComponent::DefaultMaterial();
}

} // namespace ec
