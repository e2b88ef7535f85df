#pragma once
// CanvasExtension: sizes an image inside its parent's rectangle so that it fits whole while keeping its
// texture's aspect ratio (the sprite's texture for an image, the texture for a raw image), leaving the
// fraction `padding` of the parent free. The height form fills the parent's height (width unbounded),
// the width form its width; SizeToParent takes whichever fit is narrower, so the image lies inside the
// parent. An image turned by 90 degrees (or 270) about z measures the parent the other way round. The
// result is written as the image's size delta; an image without a parent rectangle or a texture is left
// as it is.

#include "Image.h"
#include "RawImage.h"

namespace ec {

class CanvasExtension {
public:
    static void SizeToParentHeight(Image& image, float padding);
    static void SizeToParentWidth(Image& image, float padding);
    static void SizeToParent(Image& image, float padding);
    static void SizeToParentHeight(RawImage& image, float padding);
    static void SizeToParentWidth(RawImage& image, float padding);
    static void SizeToParent(RawImage& image, float padding);
};

} // namespace ec
