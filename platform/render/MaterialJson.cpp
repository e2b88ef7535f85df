/*
 * Turns one JSON value into a typed material value. An object with a single key names its type
 * outright, otherwise the shader's declaration decides, and without one the type is told from the
 * form of the JSON. All three routes share the same small readers, which check the form and report
 * a mismatch through Bad with the offending JSON quoted. Textures are the one kind that may reach
 * outside, to the asset store.
 */
#include "MaterialJson.h"

#include "AssetStore.h"
#include "Texture2D.h"

#include <stdexcept>

namespace ec {

namespace {
// Being noreturn, it can end a function that returns a value without a return after it.
[[noreturn]] void Bad(const std::string& what, const nlohmann::json& j) {
    throw std::runtime_error(what + ", got " + j.dump());
}

float Number(const nlohmann::json& j) {
    if (!j.is_number())
        Bad("expected a number", j);
    return j.get<float>();
}

Color ColorFrom(const nlohmann::json& j) {
    if (j.is_string()) {
        Color c;
        if (!Color::FromHex(j.get<std::string>(), c))
            Bad("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
        return c;
    }
    // Three numbers give an opaque colour: [1, 0.5, 0] becomes (1, 0.5, 0, 1). Components are not
    // clamped to 0..1.
    if (j.is_array() && (j.size() == 3 || j.size() == 4))
        return {Number(j[0]), Number(j[1]), Number(j[2]), j.size() == 4 ? Number(j[3]) : 1.0f};
    Bad("expected a colour", j);
}

Vector4 VectorFrom(const nlohmann::json& j) {
    if (!j.is_array() || j.size() < 2 || j.size() > 4)
        Bad("expected a vector of 2 to 4 numbers", j);
    // Components not given stay 0, the fourth included: [2, 3] becomes (2, 3, 0, 0).
    Vector4 v{0, 0, 0, 0};
    for (size_t i = 0; i < j.size(); ++i)
        v[static_cast<int>(i)] = Number(j[i]);
    return v;
}

Matrix4x4 MatrixFrom(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 16)
        Bad("expected a matrix of 16 numbers (column by column)", j);
    Matrix4x4 m(1.0f);
    // The first index of m is the column, matching the order of the list: element 13 is column 3,
    // row 1.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[c][r] = Number(j[c * 4 + r]);
    return m;
}

std::shared_ptr<Texture> TextureFrom(const nlohmann::json& j) {
    if (j.is_null())
        return nullptr;
    if (!j.is_string())
        Bad("expected a texture name (\"white\", ...) or a texture file", j);
    std::string name = j.get<std::string>();
    // Built-in names come first, so a file of the same name is not reached through here.
    if (auto t = Texture2D::Builtin(name))
        return t;
    // Without a store only built-in names can be resolved, and any other name is an error.
    if (AssetStore::Installed())
        return AssetStore::Get().Load<Texture2D>(name);
    throw std::runtime_error("unknown texture '" + name + "'");
}
} // namespace

ShaderPropertyType ShaderPropertyTypeFromName(const std::string& n) {
    if (n == "Color")
        return ShaderPropertyType::Color;
    if (n == "Vector")
        return ShaderPropertyType::Vector;
    // A range is kept as a plain float; its limits play no part here.
    if (n == "Float" || n == "Range")
        return ShaderPropertyType::Float;
    if (n == "Int" || n == "Integer")
        return ShaderPropertyType::Int;
    if (n == "Matrix")
        return ShaderPropertyType::Matrix;
    if (n == "Texture" || n == "2D")
        return ShaderPropertyType::Texture;
    throw std::runtime_error("unknown property type '" + n +
                             "' (expected Color, Vector, Float, Int, Matrix or Texture)");
}

MaterialValue MaterialValueFromJson(const nlohmann::json& j, std::optional<ShaderPropertyType> declared) {
    // Explicitly typed forms win over the declaration: {"int": 1}, {"vector": [...]}, ...
    if (j.is_object()) {
        if (j.size() != 1)
            Bad("expected one of {\"color\": ...}, {\"vector\": ...}, {\"float\": ...}, {\"int\": ...}, "
                "{\"matrix\": ...}, {\"texture\": ...}",
                j);
        auto it = j.begin();
        const std::string& k = it.key();
        if (k == "color")
            return ColorFrom(*it);
        if (k == "vector")
            return VectorFrom(*it);
        if (k == "float")
            return Number(*it);
        if (k == "int") {
            // Stricter than a declared Int below: true is refused here, where the declaration
            // would read it as 1.
            if (!it->is_number_integer())
                Bad("expected an integer", *it);
            return it->get<int>();
        }
        if (k == "matrix")
            return MatrixFrom(*it);
        if (k == "texture")
            return TextureFrom(*it);
        Bad("unknown value kind '" + k + "'", j);
    }
    // Each declared type returns or throws inside the switch, so the guesses after it serve
    // undeclared properties only.
    if (declared) {
        switch (*declared) {
        case ShaderPropertyType::Color:
            return ColorFrom(j);
        case ShaderPropertyType::Vector:
            return VectorFrom(j);
        case ShaderPropertyType::Float:
            return Number(j);
        case ShaderPropertyType::Int:
            if (j.is_boolean())
                return j.get<bool>() ? 1 : 0;
            if (!j.is_number_integer())
                Bad("expected an integer", j);
            return j.get<int>();
        case ShaderPropertyType::Matrix:
            return MatrixFrom(j);
        case ShaderPropertyType::Texture:
            return TextureFrom(j);
        }
    }
    // A whole number becomes a float too: 1 is stored as 1.0, and Material::GetInt still reads it
    // as 1. An integer needs {"int": 1} or a declaration.
    if (j.is_number())
        return j.get<float>();
    if (j.is_boolean())
        return j.get<bool>() ? 1 : 0;
    // Must come before the texture test, which takes any string and would look up "#FF8800" as a
    // texture name.
    if (j.is_string() && j.get<std::string>().starts_with("#"))
        return ColorFrom(j);
    if (j.is_string() || j.is_null())
        return TextureFrom(j);
    // Four numbers are taken as a colour, so an undeclared vector has to be written as {"vector":
    // [...]}. A list of two fits neither length and is refused.
    if (j.is_array() && (j.size() == 3 || j.size() == 4))
        return ColorFrom(j);
    if (j.is_array() && j.size() == 16)
        return MatrixFrom(j);
    Bad("cannot tell the type of this property value", j);
}

} // namespace ec
