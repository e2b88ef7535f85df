#pragma once
// Reading material property values from material and shader files (see Material.h for the forms).

#include "MaterialValue.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace ec {

// The value of a property; declared is the shader's type for it, when it declares one. Throws
// std::runtime_error naming what is wrong.
MaterialValue MaterialValueFromJson(const nlohmann::json& j, std::optional<ShaderPropertyType> declared);
ShaderPropertyType ShaderPropertyTypeFromName(const std::string& name);

} // namespace ec
