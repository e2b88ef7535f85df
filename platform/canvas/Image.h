#pragma once
// Image: draws a sprite (or plain colour without one) in its rectangle: stretched (Simple), nine-sliced
// by the sprite's border so corners keep their size (Sliced; Tiled draws as Sliced), or partly filled
// (Filled: horizontally, vertically or radially around a corner, an edge or the centre, by fillAmount,
// as timers and progress bars need). overrideSprite, when set, is drawn instead of sprite. With
// preserveAspect a simple or filled image keeps its sprite's proportions inside the rectangle.

#include "FieldTraits.h"
#include "Graphic.h"
#include "Sprite.h"

#include <memory>

namespace ec {

class Image : public Graphic {
    EC_COMPONENT(Image, Graphic)

    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Sprite> overrideSprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: 0 bottom-left, 1 top-left,
    // 2 top-right, 3 bottom-right. Radial180 and Radial360: 0 bottom, 1 left, 2 top, 3 right.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Scales how large a sliced sprite's border is drawn.
    float pixelsPerUnitMultiplier = 1;

    template <class V>
    void Reflect(V& v) {
        v.Field("sprite", sprite);
        v.Field("overrideSprite", overrideSprite);
        v.Field("type", type);
        v.Field("preserveAspect", preserveAspect);
        v.Field("fillCenter", fillCenter);
        v.Field("fillMethod", fillMethod);
        v.Field("fillAmount", fillAmount);
        v.Field("fillOrigin", fillOrigin);
        v.Field("fillClockwise", fillClockwise);
        v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    }

    float FillAmount() const { return fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float v) { fillAmount = Mathf::IsFinite(v) ? Mathf::Clamp01(v) : 0.0f; }
    Sprite* ActiveSprite() const { return overrideSprite ? overrideSprite.get() : sprite.get(); }
    // The rectangle actually drawn for a simple or filled image (smaller than rect with preserveAspect).
    Rect DrawnRect(const Rect& rect) const;
    // Sets the size delta so the rectangle matches the sprite's size in canvas units.
    void SetNativeSize();

    void PopulateMesh(CanvasMesh& mesh, const Rect& rect) override;

private:
    float fillAmount = 1;

    void Simple(CanvasMesh& mesh, const Rect& r);
    void Sliced(CanvasMesh& mesh, const Rect& r);
    void Filled(CanvasMesh& mesh, const Rect& r);
};

template <>
struct EnumNames<Image::Type> {
    static constexpr std::array<std::pair<int, const char*>, 4> values{
        {{0, "Simple"}, {1, "Sliced"}, {2, "Tiled"}, {3, "Filled"}}};
};
template <>
struct EnumNames<Image::FillMethod> {
    static constexpr std::array<std::pair<int, const char*>, 5> values{
        {{0, "Horizontal"}, {1, "Vertical"}, {2, "Radial90"}, {3, "Radial180"}, {4, "Radial360"}}};
};

} // namespace ec
