/*
 * Tracks enabled settings components in a shared list that OnEnable and OnDisable maintain, and
 * derives the ambient colour from the first usable one.
 */
#include "RenderSettings.h"

#include "EnabledList.h"
#include "GameObject.h"

namespace ec {

namespace {
EnabledList<RenderSettings>& All() {
    static EnabledList<RenderSettings> list;
    return list;
}
} // namespace

RenderSettings::~RenderSettings() {
    // Leaves no dangling pointer in the list.
    All().Remove(this);
}
void RenderSettings::OnEnable() {
    All().Add(this);
}
void RenderSettings::OnDisable() {
    All().Remove(this);
}

RenderSettings* RenderSettings::Current() {
    for (RenderSettings* s : All().Items())
        if (s->IsActiveAndEnabled())
            return s;
    return nullptr;
}

// Intensity scales the colour channels only; alpha is fixed at 1.
Color RenderSettings::Ambient() {
    RenderSettings* s = Current();
    Color c = s ? s->ambientLight : kDefaultAmbient;
    float k = s ? s->ambientIntensity : 1.0f;
    return {c.r * k, c.g * k, c.b * k, 1.0f};
}

} // namespace ec
