#pragma once
// AnimationBindings: animatable properties that are not plain reflected fields, registered by the module
// that owns the component type (a renderer's material colour, for instance):
//
//     AnimationBindings::RegisterFloat("MeshRenderer", "material.color.a",
//         [](Component& c) { return static_cast<MeshRenderer&>(c).Alpha(); },
//         [](Component& c, float v) { static_cast<MeshRenderer&>(c).SetAlpha(v); });
//
// A clip curve with that component and property then drives the setter. Registered properties are looked
// up before reflected fields of the same name. Register at start-up, before clips are loaded.

#include "Component.h"

#include <functional>
#include <string>
#include <string_view>

namespace ec {

struct AnimatedFloat {
    std::function<float(Component&)> get; // read when a cross-fade starts
    std::function<void(Component&, float)> set;
};

class AnimationBindings {
public:
    static void RegisterFloat(std::string componentType, std::string property,
                              std::function<float(Component&)> get,
                              std::function<void(Component&, float)> set);
    // Null when nothing is registered under that name. The result stays valid for the process.
    static const AnimatedFloat* Find(std::string_view componentType, std::string_view property);
};

} // namespace ec
