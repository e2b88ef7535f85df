#pragma once
// RenderSettings: scene-wide lighting put on any object of the scene: the ambient light that every lit
// surface receives whatever its orientation. The first enabled one on an active object is used; without
// one the ambient light is Ambient()'s default (a soft grey-blue).

#include "Component.h"
#include "Math.h"
#include "TypeInfo.h"

namespace ec {

class RenderSettings : public Behaviour {
    EC_COMPONENT(RenderSettings, Behaviour)

    Color ambientLight{0.42f, 0.46f, 0.52f, 1.0f};
    float ambientIntensity = 1;

    template <class V>
    void Reflect(V& v) {
        v.Field("ambientLight", ambientLight);
        v.Field("ambientIntensity", ambientIntensity);
    }

    static constexpr Color kDefaultAmbient{0.42f, 0.46f, 0.52f, 1.0f};
    // ambientLight x ambientIntensity of the settings in use, else the default.
    static Color Ambient();
    static RenderSettings* Current();

    ~RenderSettings() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace ec
