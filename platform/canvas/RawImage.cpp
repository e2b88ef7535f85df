/*
 * Sizes and draws a textured rectangle as a single quad.
 */
#include "RawImage.h"

#include "CanvasMesh.h"
#include "RectTransform.h"

namespace ec {

void RawImage::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!texture || !rt)
        return;
    // Brings the anchors together first, because only then is the size delta the whole size: 200
    // pixels with uvRect.width 0.5 give 100.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta({static_cast<float>(texture->Width()) * uvRect.width,
                      static_cast<float>(texture->Height()) * uvRect.height});
}

void RawImage::PopulateMesh(CanvasMesh& mesh, const Rect& r) {
    if (r.width == 0 || r.height == 0)
        return;
    mesh.AddQuad(texture,
                 {Vector2(r.x, r.y), Vector2(r.x, r.y + r.height), Vector2(r.x + r.width, r.y + r.height),
                  Vector2(r.x + r.width, r.y)},
                 uvRect, DrawColor());
}

} // namespace ec
