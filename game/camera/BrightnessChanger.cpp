/*
 * Shifts material colours in HSV and restores them by index from the list filled in Awake.
 */
#include "camera/BrightnessChanger.h"

#include "camera/ColorHsv.h"

namespace ec {

void BrightnessChanger::Awake() {
    for (const auto& m : materials)
        originalColors.push_back(m ? m->color() : Color{});
}

void BrightnessChanger::ChangeBrightness() {
    for (const auto& m : materials) {
        if (!m)
            continue;
        Hsv hsv = ColorHsv::RGBToHSV(m->color());
        // With 10, a value of 0.5 becomes 0.6.
        hsv.v += brightnessChange / 100.0f;
        m->SetColor(ColorHsv::HSVToRGB(hsv));
    }
}

void BrightnessChanger::RestoreColors() {
    for (size_t i = 0; i < materials.size() && i < originalColors.size(); ++i)
        if (materials[i])
            materials[i]->SetColor(originalColors[i]);
}

} // namespace ec
