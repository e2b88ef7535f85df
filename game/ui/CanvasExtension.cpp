/*
 * Each public call looks up the image's texture and hands it to Size, which does the arithmetic
 * and returns the resulting width; SizeBoth compares the widths of two such fits. Nothing is
 * remembered between calls, so a parent that changes size needs a new call.
 */
#include "ui/CanvasExtension.h"

#include "GameObject.h"
#include "Log.h"
#include "RectTransform.h"

#include <cmath>

namespace ec {

namespace {
enum class Fit { Height, Width };

const Texture* TextureOf(const Image& image) {
    Sprite* sprite = image.ActiveSprite();
    return sprite ? sprite->GetTexture().get() : nullptr;
}

const Texture* TextureOf(const RawImage& image) {
    return image.texture.get();
}

// Returns the width it set, or a negative number when it left the image alone.
float Size(Graphic& image, const Texture* texture, float padding, Fit fit) {
    GameObject* parent = image.gameObject().Parent();
    RectTransform* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    RectTransform* own = image.GetRectTransform();
    if (!parentRect || !own)
        return -1;
    if (!texture || texture->Height() <= 0) {
        Log::Error("CanvasExtension: " + image.gameObject().name + " has no texture to size by");
        return -1;
    }
    float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
    Rect rect = parentRect->GetRect();
    float boxWidth = fit == Fit::Height ? Mathf::Infinity : rect.width;
    // Infinity marks the side that must not limit the fit.
    float boxHeight = fit == Fit::Height ? rect.height : Mathf::Infinity;
    int turn = static_cast<int>(std::lround(image.transform().LocalEulerAngles().z));
    // Adding 180 between the two remainders handles negative angles: -90 gives -90, then 90, and
    // 270 gives 90 as well. Rounding first absorbs small float errors in the angle.
    if (((turn % 180) + 180) % 180 == 90)
        std::swap(boxWidth, boxHeight);

    float p = 1 - padding;
    float w = 0, h = 0;
    // A padding of 1 or more gives size zero; skipping the products also avoids 0 times infinity,
    // which is NaN.
    if (p > 0) {
        // For a 200 by 100 parent, padding 0.1 and a square texture, the height fit gives 90 by
        // 90. In the width fit h and w start infinite, so the limit below sets w to 180 and h to
        // 180.
        h = p * boxHeight;
        w = aspect * h;
        if (w > p * boxWidth) {
            w = p * boxWidth;
            h = w / aspect;
        }
    }
    own->SetSizeDelta({w, h});
    return w;
}

template <class I>
void SizeBoth(I& image, float padding) {
    const Texture* texture = TextureOf(image);
    float heightFitWidth = Size(image, texture, padding, Fit::Height);
    // A negative width means nothing was sized; the second fit would fail likewise and could log
    // the same error twice.
    if (heightFitWidth < 0)
        return;
    float widthFitWidth = Size(image, texture, padding, Fit::Width);
    // The width fit is in place by now, so the height fit is applied again only if it was the
    // narrower one.
    if (heightFitWidth < widthFitWidth)
        Size(image, texture, padding, Fit::Height);
}
} // namespace

void CanvasExtension::SizeToParentHeight(Image& image, float padding) {
    Size(image, TextureOf(image), padding, Fit::Height);
}

void CanvasExtension::SizeToParentWidth(Image& image, float padding) {
    Size(image, TextureOf(image), padding, Fit::Width);
}

void CanvasExtension::SizeToParent(Image& image, float padding) {
    SizeBoth(image, padding);
}

void CanvasExtension::SizeToParentHeight(RawImage& image, float padding) {
    Size(image, TextureOf(image), padding, Fit::Height);
}

void CanvasExtension::SizeToParentWidth(RawImage& image, float padding) {
    Size(image, TextureOf(image), padding, Fit::Width);
}

void CanvasExtension::SizeToParent(RawImage& image, float padding) {
    SizeBoth(image, padding);
}

} // namespace ec
