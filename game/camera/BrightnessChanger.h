#pragma once
// BrightnessChanger: brightens a set of materials and puts their colours back. On creation it records each
// material's colour; ChangeBrightness adds brightnessChange percent to the value channel of each colour
// (again with every call, without clamping, so a value can pass 1); RestoreColors gives back the colours
// recorded on creation. Both are entry points for scene events. The materials are shared assets: every
// object drawn with them changes.

#include "Engine.h"
#include "Material.h"

#include <memory>
#include <vector>

namespace ec {

class BrightnessChanger : public Behaviour {
    EC_COMPONENT(BrightnessChanger, Behaviour)

    std::vector<std::shared_ptr<Material>> materials;
    // Percent of the value channel added by each ChangeBrightness.
    float brightnessChange = 10;
    // One per material, in order, recorded on creation.
    std::vector<Color> originalColors;

    template <class V>
    void Reflect(V& v) {
        v.Field("materials", materials);
        v.Field("brightnessChange", brightnessChange);
        v.Method("ChangeBrightness", &BrightnessChanger::ChangeBrightness);
        v.Method("RestoreColors", &BrightnessChanger::RestoreColors);
    }

    void ChangeBrightness();
    void RestoreColors();

protected:
    void Awake() override;
};

} // namespace ec
