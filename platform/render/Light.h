#pragma once
// Light: the scene's directional light (the sun): it shines along its object's forward axis with a colour
// and an intensity. The first enabled directional light on an active object lights the lit shaders; other
// kinds are accepted in scene data and not drawn yet.

#include "Component.h"
#include "FieldTraits.h"
#include "Math.h"
#include "TypeInfo.h"

#include <vector>

namespace ec {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

template <>
struct EnumNames<LightType> {
    static constexpr std::array<std::pair<int, const char*>, 3> values{
        {{0, "Spot"}, {1, "Directional"}, {2, "Point"}}};
};

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

template <>
struct EnumNames<LightShadows> {
    static constexpr std::array<std::pair<int, const char*>, 3> values{
        {{0, "None"}, {1, "Hard"}, {2, "Soft"}}};
};

class Light : public Behaviour {
    EC_COMPONENT(Light, Behaviour)

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 0.6f;

    template <class V>
    void Reflect(V& v) {
        v.Field("type", type);
        v.Field("color", color);
        v.Field("intensity", intensity);
        v.Field("shadows", shadows);
        v.Field("shadowStrength", shadowStrength);
    }

    // The light that lights the scene: the first enabled directional light; null when there is none.
    static Light* Sun();
    // The unit direction towards the sun's light, as shaders see it (ec_LightDirection); straight up
    // without a sun.
    static Vector3 SunDirection();

    ~Light() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace ec
