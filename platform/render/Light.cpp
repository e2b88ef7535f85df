/*
 * Keeps the enabled lights in one shared list that enabling, disabling and destruction keep up to
 * date, and picks the sun from it.
 */
#include "Light.h"

#include "EnabledList.h"
#include "GameObject.h"

namespace ec {

namespace {
EnabledList<Light>& Lights() {
    static EnabledList<Light> list;
    return list;
}
} // namespace

Light::~Light() {
    Lights().Remove(this);
}
void Light::OnEnable() {
    Lights().Add(this);
}
void Light::OnDisable() {
    Lights().Remove(this);
}

Light* Light::Sun() {
    for (Light* l : Lights().Items())
        if (l->type == LightType::Directional && l->IsActiveAndEnabled())
            return l;
    return nullptr;
}

Vector3 Light::SunDirection() {
    // Forward is the way the light travels, so its negation points back towards the sun.
    if (Light* sun = Sun())
        return -sun->transform().Forward();
    return {0, 1, 0};
}

} // namespace ec
