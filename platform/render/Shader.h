#pragma once
// Shader: a named GPU program with its declared properties (names, types, defaults) and fixed render
// state (queue, blending, depth, culling). Shader::Find("Edgecart/Lit") looks the name up in the shader
// library: every "*.shader.json" file under assets/shaders (see Lit.shader.json for the format), read once
// per assets folder; null when no shader has that name. The GLSL sources carry no #version line: the
// backend puts the one of its GL dialect (3.3 core or ES 3.0) in front. Property names are turned into
// process-wide integer ids once (PropertyToID), which materials and passes use on hot paths.

#include "Asset.h"
#include "CompareFunction.h"
#include "FieldTraits.h"
#include "MaterialValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ec {

class Material;
class Texture;

enum class BlendMode { Off = 0, Alpha = 1, Additive = 2, Premultiplied = 3, Multiply = 4 };
enum class CullMode { Off = 0, Front = 1, Back = 2 };

template <>
struct EnumNames<BlendMode> {
    static constexpr std::array<std::pair<int, const char*>, 5> values{
        {{0, "Off"}, {1, "Alpha"}, {2, "Additive"}, {3, "Premultiplied"}, {4, "Multiply"}}};
};
template <>
struct EnumNames<CullMode> {
    static constexpr std::array<std::pair<int, const char*>, 3> values{
        {{0, "Off"}, {1, "Front"}, {2, "Back"}}};
};

// Render queue values: lower draws first; from Transparent on, objects are sorted back to front.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
} // namespace RenderQueue

// A define the shader is compiled with for the materials whose value of a property is not the shader's
// default (for a texture: when the texture drawn with is one other than white), so that what a default
// value leaves out costs nothing per pixel: "features": {"_Glossiness": "SPECULAR"}. The code under the
// define must add nothing at the default value, so both programs draw the same picture there.
struct ShaderFeature {
    int propertyId = -1;
    std::string define;
};

struct ShaderProperty {
    std::string name;
    int id = -1;
    ShaderPropertyType type = ShaderPropertyType::Float;
    MaterialValue defaultValue = 0.0f;
};

class Shader : public Asset {
public:
    std::string name;
    std::string vertexSource;   // GLSL without #version
    std::string fragmentSource; // GLSL without #version
    int renderQueue = RenderQueue::Geometry;
    BlendMode blend = BlendMode::Off;
    bool zWrite = true;
    CompareFunction zTest = CompareFunction::LessEqual;
    CullMode cull = CullMode::Back;
    std::vector<ShaderProperty> properties;
    std::vector<ShaderFeature> features; // those past kMaxFeatures stay off
    static constexpr size_t kMaxFeatures = 16;

    const ShaderProperty* FindProperty(int id) const;
    const ShaderProperty* FindProperty(std::string_view propertyName) const;
    // Adds a declared property (or replaces the one of that name).
    void DeclareProperty(std::string propertyName, ShaderPropertyType type, MaterialValue defaultValue);

    // The features on (bit i: features[i]) for drawing the material (null: the declared defaults) with this
    // main texture (null: the material's own).
    uint32_t FeaturesFor(const Material* material, const Texture* mainTexture) const;

    // The shader of that name (or alias) in the library; null when there is none.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Adds a shader made in code; it wins over a library file of the same name.
    static void AddToLibrary(std::shared_ptr<Shader> shader);
    // Builds a shader from a description (the content of a .shader.json file); sources are read relative to
    // dir. Throws std::runtime_error naming what is wrong.
    static std::shared_ptr<Shader> FromDescription(const FieldJson& desc, const std::string& dir);
    // The folder the library is read from: the shaders folder of the installed asset store, else of
    // $EDGECART_ASSETS.
    static std::string LibraryFolder();

    static int PropertyToID(std::string_view propertyName);
    static const std::string& IDToProperty(int id);
};

} // namespace ec
