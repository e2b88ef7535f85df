/*
 * Builds a white frame with a transparent hole in the shape of the target sprite and uses it as
 * the graphic of a Mask on this object. The texture and sprite are kept in members next to the
 * image that shows them.
 */
#include "ui/InverseMask.h"

#include "GameObject.h"
#include "Log.h"
#include "Mask.h"

namespace ec {

void InverseMask::InverseSprite() {
    Sprite* shape = targetImage ? targetImage->sprite.get() : nullptr;
    if (!shape || !shape->GetTexture()) {
        Log::Error("InverseMask on " + gameObject().name + ": the target image has no sprite to cut out");
        return;
    }
    const Texture2D& source = *shape->GetTexture();
    int w = source.Width();
    int h = source.Height();
    // A 100x60 source gives a 200x120 frame; its pixel (0, 0) lands on (50, 30), leaving a white
    // margin around the shape.
    _newTexture = std::make_shared<Texture2D>(2 * w, 2 * h, source.Format(), true);
    _newTexture->Fill(Color::White());
    const Color clear = Color::Clear();
    const Color white = Color::White();
    // Any alpha above 0 cuts a full hole, so soft edges become hard. Only the middle is rewritten;
    // the margin keeps the white fill.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            _newTexture->SetPixel(x + w / 2, y + h / 2, source.GetPixel(x, y).a > 0 ? clear : white);
    _newTexture->Apply();

    Image* self = gameObject().GetComponent<Image>();
    if (!self)
        self = &gameObject().AddComponent<Image>();
    _selfImage = self;
    _inverseSprite = Sprite::Create(_newTexture, Rect{0, 0, 2.0f * w, 2.0f * h}, {0.5f, 0.5f});
    self->sprite = _inverseSprite;

    Mask* mask = gameObject().GetComponent<Mask>();
    if (!mask)
        mask = &gameObject().AddComponent<Mask>();
    mask->showMaskGraphic = false;
}

} // namespace ec
