#pragma once
// MaterialValue: one value of a shader property (colour, vector, float, integer, matrix or texture), as
// materials hold them and shaders declare their defaults.

#include "Math.h"

#include <memory>
#include <variant>

namespace ec {

class Texture;

enum class ShaderPropertyType { Color = 0, Vector = 1, Float = 2, Int = 3, Matrix = 4, Texture = 5 };

using MaterialValue = std::variant<Color, Vector4, float, int, Matrix4x4, std::shared_ptr<Texture>>;

inline ShaderPropertyType TypeOfValue(const MaterialValue& v) {
    return static_cast<ShaderPropertyType>(v.index());
}

} // namespace ec
