#pragma once
// CanvasScaler: chooses the scale factor of the canvas on its object. In ScaleWithScreenSize mode the
// canvas keeps the reference resolution's proportions: the factor blends, in log space, between the
// width ratio and the height ratio of the screen to the reference resolution (match 0 = width, 1 =
// height), or takes the smaller (Expand) or larger (Shrink) ratio. The game's interface is authored for a
// portrait 1080x1920 screen.

#include "Component.h"
#include "FieldTraits.h"
#include "Math.h"
#include "TypeInfo.h"

namespace ec {

class CanvasScaler final : public Behaviour {
    EC_COMPONENT(CanvasScaler, Behaviour)

    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;                   // ConstantPixelSize
    Vector2 referenceResolution{1080, 1920}; // ScaleWithScreenSize
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float referenceDpi = 160; // ConstantPhysicalSize: one canvas unit is one pixel at this density

    template <class V>
    void Reflect(V& v) {
        v.Field("uiScaleMode", uiScaleMode);
        v.Field("scaleFactor", scaleFactor);
        v.Field("referenceResolution", referenceResolution);
        v.Field("screenMatchMode", screenMatchMode);
        v.Field("matchWidthOrHeight", matchWidthOrHeight);
        v.Field("referenceDpi", referenceDpi);
    }

    // The factor for a screen of this size (pixels) and density (dots per inch).
    float ComputeScaleFactor(Vector2 screen, float dpi) const;
};

template <>
struct EnumNames<CanvasScaler::ScaleMode> {
    static constexpr std::array<std::pair<int, const char*>, 3> values{
        {{0, "ConstantPixelSize"}, {1, "ScaleWithScreenSize"}, {2, "ConstantPhysicalSize"}}};
};
template <>
struct EnumNames<CanvasScaler::ScreenMatchMode> {
    static constexpr std::array<std::pair<int, const char*>, 3> values{
        {{0, "MatchWidthOrHeight"}, {1, "Expand"}, {2, "Shrink"}}};
};

} // namespace ec
