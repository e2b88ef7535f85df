#pragma once
// Material: a shader plus values for its named properties (colour, vector, float, integer, matrix,
// texture) and a render queue. A property set on the material wins over the shader's declared default; a
// property neither set nor declared reads as zero (black, no texture). The copy constructor makes an
// independent copy: renderers make one the first time their per-object material is asked for, so a change
// to it leaves the shared material and every other object alone.
//
// Material files (assets/materials/*.json):
//   {"shader": "Edgecart/Lit", "renderQueue": 2000,
//    "properties": {"_Color": "#FF8800", "_Glossiness": 0.4, "_UseHeightFog": {"int": 1},
//                   "_MainTex": "white", "_Offset": {"vector": [0, 0, 1, 1]}, "_M": {"matrix": [16
//                   numbers]}}}
// A value's type follows the shader's declaration when it has one; otherwise "#RRGGBB" or a list of 3 or 4
// numbers is a colour, a number a float, and a text a built-in texture name.

#include "Asset.h"
#include "FieldTraits.h"
#include "MaterialValue.h"
#include "Shader.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ec {

class Texture;

class Material : public Asset {
public:
    // A material of the shader; a null shader falls back to "Edgecart/Unlit" when drawn.
    explicit Material(std::shared_ptr<Shader> shader);
    // The shader found by name (throws std::runtime_error when there is none).
    explicit Material(std::string_view shaderName);
    // An independent copy, named after the original with " (Instance)".
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;

    const std::shared_ptr<Shader>& shader() const { return shaderRef; }
    void SetShader(std::shared_ptr<Shader> s);
    // The material's own queue when set, else its shader's.
    int renderQueue() const;
    void SetRenderQueue(int queue) { queue_ = queue; }

    void SetColor(std::string_view property, const Color& c) { Set(Shader::PropertyToID(property), c); }
    void SetColor(int id, const Color& c) { Set(id, c); }
    void SetVector(std::string_view property, const Vector4& v) { Set(Shader::PropertyToID(property), v); }
    void SetVector(int id, const Vector4& v) { Set(id, v); }
    void SetFloat(std::string_view property, float v) { Set(Shader::PropertyToID(property), v); }
    void SetFloat(int id, float v) { Set(id, v); }
    void SetInt(std::string_view property, int v) { Set(Shader::PropertyToID(property), v); }
    void SetInt(int id, int v) { Set(id, v); }
    void SetMatrix(std::string_view property, const Matrix4x4& m) { Set(Shader::PropertyToID(property), m); }
    void SetMatrix(int id, const Matrix4x4& m) { Set(id, m); }
    void SetTexture(std::string_view property, std::shared_ptr<Texture> t) {
        Set(Shader::PropertyToID(property), std::move(t));
    }
    void SetTexture(int id, std::shared_ptr<Texture> t) { Set(id, std::move(t)); }

    // Integers read as floats and the other way round, as shaders see them; colours and vectors too.
    Color GetColor(std::string_view property) const { return GetColor(Shader::PropertyToID(property)); }
    Color GetColor(int id) const;
    Vector4 GetVector(std::string_view property) const { return GetVector(Shader::PropertyToID(property)); }
    Vector4 GetVector(int id) const;
    float GetFloat(std::string_view property) const { return GetFloat(Shader::PropertyToID(property)); }
    float GetFloat(int id) const;
    int GetInt(std::string_view property) const { return GetInt(Shader::PropertyToID(property)); }
    int GetInt(int id) const;
    Matrix4x4 GetMatrix(std::string_view property) const { return GetMatrix(Shader::PropertyToID(property)); }
    Matrix4x4 GetMatrix(int id) const;
    std::shared_ptr<Texture> GetTexture(std::string_view property) const {
        return GetTexture(Shader::PropertyToID(property));
    }
    std::shared_ptr<Texture> GetTexture(int id) const;

    // Set on the material or declared by its shader.
    bool HasProperty(std::string_view property) const { return HasProperty(Shader::PropertyToID(property)); }
    bool HasProperty(int id) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor(ColorId()); }
    void SetColor(const Color& c) { Set(ColorId(), c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(std::shared_ptr<Texture> t) { Set(MainTexId(), std::move(t)); }

    void CopyPropertiesFromMaterial(const Material& other);

    struct Property {
        int id;
        MaterialValue value;
    };
    // The values set on the material, in the order they were first set.
    const std::vector<Property>& Properties() const { return props; }
    // The value a shader sees: set, else declared default; null when neither.
    const MaterialValue* Lookup(int id) const;
    // A new stamp at every change, from one counter for all materials: no two materials, not even one
    // made where a freed one lived, ever share a value (the backend re-sends uniforms when it differs).
    uint64_t Version() const { return version; }

    static int ColorId();
    static int MainTexId();

    // Reads a material description (the format above). Throws std::runtime_error naming the bad part.
    static std::shared_ptr<Material> FromDescription(const FieldJson& desc);

private:
    std::shared_ptr<Shader> shaderRef;
    int queue_ = -1;
    std::vector<Property> props;
    uint64_t version = NextStamp();

    static uint64_t NextStamp();
    void Set(int id, MaterialValue v);
};

} // namespace ec
