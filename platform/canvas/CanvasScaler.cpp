/*
 * Computes a canvas's scale factor from the screen and the chosen mode, falling back to 1 where a
 * ratio cannot be formed.
 */
#include "CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace ec {

float CanvasScaler::ComputeScaleFactor(Vector2 screen, float dpi) const {
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    case ScaleMode::ConstantPhysicalSize:
        return dpi > 0 && referenceDpi > 0 ? dpi / referenceDpi : 1.0f;
    case ScaleMode::ScaleWithScreenSize:
        break;
    }
    // Keeps zero out of the divisions and zero or negative ratios out of the logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    float w = screen.x / referenceResolution.x;
    float h = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(w, h);
    case ScreenMatchMode::Shrink:
        return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blending the logarithms keeps a screen twice as wide and half as tall at factor 1 for match 0.5.
    float t = Mathf::Clamp01(matchWidthOrHeight);
    // With w = 2, h = 1 and t = 0.5 the logarithms 1 and 0 blend to 0.5, giving about 1.41.
    return std::exp2(Mathf::LerpUnclamped(std::log2(w), std::log2(h), t));
}

} // namespace ec
