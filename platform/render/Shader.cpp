/*
 * Builds shaders from JSON descriptions and finds them by name or alias. Find looks first among
 * the shaders added in code, then in the map of the library folder, which the first lookup fills
 * by passing each description file through FromDescription. Property names become integer ids
 * through one process-wide table, so shaders and materials can be matched without comparing
 * strings. FeaturesFor uses those ids to compare a material with the declared defaults and answers
 * with a bit mask of defines.
 */
#include "Shader.h"

#include "AssetStore.h"
#include "DataFile.h"
#include "JsonText.h"
#include "Material.h"
#include "MaterialJson.h"
#include "Texture2D.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace ec {

namespace {
// A name the GLSL preprocessor takes as a macro: a letter or underscore, then letters, digits, underscores.
bool IsIdentifier(std::string_view name) {
    // The ASCII ranges are spelled out, so the C locale has no say in what counts as a letter.
    auto letter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    if (name.empty() || !letter(name[0]))
        return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// An id is the index of its name in names, so both containers grow together and no entry may be
// removed or reordered. std::less<> allows lookups by string_view without building a string.
struct PropertyIds {
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};
PropertyIds& Ids() {
    static PropertyIds ids;
    return ids;
}

using ShaderMap = std::map<std::string, std::shared_ptr<Shader>, std::less<>>;

// byFolder is keyed by the path LibraryFolder returns, so a change of assets folder reads the new
// one and keeps the shaders of the old. Shaders from code belong to no folder and are found
// whichever one is current.
struct Library {
    std::map<std::string, ShaderMap> byFolder; // read once per folder
    ShaderMap fromCode;
};
Library& Lib() {
    static Library lib;
    return lib;
}

std::string ReadText(const std::filesystem::path& p) {
    std::string error;
    std::optional<std::string> text = ReadRegularFile(p, error);
    if (!text)
        throw std::runtime_error("cannot read shader source: " + error);
    return *text;
}

// The match is exact, case included: "Alpha" is a blend mode, "alpha" throws, and so does a
// number.
template <class E>
E EnumFromName(const nlohmann::json& j, const char* what) {
    if (j.is_string()) {
        for (auto& [v, n] : EnumNames<E>::values)
            if (j.get<std::string>() == n)
                return static_cast<E>(v);
    }
    throw std::runtime_error(std::string("unknown ") + what + " " + j.dump());
}

// An integer is taken as it is, so a shader can sit between the named queues: 2500 draws after
// AlphaTest (2450) and before Transparent (3000). A fraction such as 2500.5 is neither an integer
// nor a name and throws.
int QueueFrom(const nlohmann::json& j) {
    if (j.is_number_integer())
        return j.get<int>();
    static const std::map<std::string, int> names{{"Background", RenderQueue::Background},
                                                  {"Geometry", RenderQueue::Geometry},
                                                  {"AlphaTest", RenderQueue::AlphaTest},
                                                  {"Transparent", RenderQueue::Transparent},
                                                  {"Overlay", RenderQueue::Overlay}};
    if (j.is_string())
        if (auto it = names.find(j.get<std::string>()); it != names.end())
            return it->second;
    throw std::runtime_error("unknown queue " + j.dump() +
                             " (a number or Background, Geometry, AlphaTest, Transparent, Overlay)");
}

// The returned reference stays valid when other folders are added later, because std::map does not
// move its elements.
const ShaderMap& FolderShaders(const std::string& folder) {
    Library& lib = Lib();
    if (auto it = lib.byFolder.find(folder); it != lib.byFolder.end())
        return it->second;
    // The entry is created before the folder is examined, so a missing folder is remembered as an
    // empty map and not looked for again.
    ShaderMap& map = lib.byFolder[folder];
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return map;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().filename().string().ends_with(".shader.json"))
            files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the winner among files that share a
    // shader name the same on each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        nlohmann::json desc;
        try {
            desc = ParseJsonText(ReadText(f), f.string());
        } catch (const JsonTooDeepError&) {
            throw; // names the file already
        } catch (const std::exception& e) {
            throw std::runtime_error(f.string() + ": " + e.what());
        }
        std::shared_ptr<Shader> s;
        try {
            s = Shader::FromDescription(desc, folder);
        } catch (const std::exception& e) {
            throw std::runtime_error(f.string() + ": " + e.what());
        }
        s->path = "shaders/" + f.filename().string();
        // Assignment lets a later file take over a name, even one an earlier file used as an
        // alias. The emplace for aliases leaves existing entries alone, so an alias does not
        // displace a shader already in the map.
        map[s->name] = s;
        if (desc.contains("aliases"))
            for (const auto& a : desc["aliases"])
                if (a.is_string())
                    map.emplace(a.get<std::string>(), s);
    }
    return map;
}
} // namespace

int Shader::PropertyToID(std::string_view n) {
    PropertyIds& p = Ids();
    if (auto it = p.ids.find(n); it != p.ids.end())
        return it->second;
    // The first name gets 0, the next 1: the count before adding is the index where the new name
    // lands.
    int id = static_cast<int>(p.names.size());
    p.names.emplace_back(n);
    p.ids.emplace(std::string(n), id);
    return id;
}

// An id that was not handed out, such as the -1 of an unset property, gives an empty string. The
// reference points into a growing vector, so copy the name before registering further ones.
const std::string& Shader::IDToProperty(int id) {
    static const std::string none;
    const PropertyIds& p = Ids();
    return id >= 0 && id < static_cast<int>(p.names.size()) ? p.names[id] : none;
}

// The pointer is into properties and does not outlive a DeclareProperty call that adds an entry.
const ShaderProperty* Shader::FindProperty(int id) const {
    for (const auto& p : properties)
        if (p.id == id)
            return &p;
    return nullptr;
}

const ShaderProperty* Shader::FindProperty(std::string_view n) const {
    // Asking for an unknown name registers it and uses up an id, though the result is still null.
    return FindProperty(PropertyToID(n));
}

void Shader::DeclareProperty(std::string n, ShaderPropertyType type, MaterialValue def) {
    int id = PropertyToID(n);
    for (auto& p : properties)
        if (p.id == id) {
            // A redeclared property keeps its place in the list and changes only type and default,
            // so ids stay unique within properties.
            p.type = type;
            p.defaultValue = std::move(def);
            return;
        }
    properties.push_back({std::move(n), id, type, std::move(def)});
}

std::string Shader::LibraryFolder() {
    if (AssetStore::Installed())
        return AssetStore::Get().FullPath("shaders");
    if (const char* env = std::getenv("EDGECART_ASSETS"))
        return (std::filesystem::path(env) / "shaders").string();
    // FolderShaders answers an empty folder name with an empty map, so only shaders added in code
    // are found then.
    return {};
}

std::shared_ptr<Shader> Shader::Find(std::string_view n) {
    const Library& lib = Lib();
    if (auto it = lib.fromCode.find(n); it != lib.fromCode.end())
        return it->second;
    const ShaderMap& folder = FolderShaders(LibraryFolder());
    if (auto it = folder.find(n); it != folder.end())
        return it->second;
    return nullptr;
}

void Shader::AddToLibrary(std::shared_ptr<Shader> shader) {
    // The key is the name at this moment: renaming the shader later does not move its entry. The
    // pointer is emptied only inside the assignment, after the name has been read.
    if (shader)
        Lib().fromCode[shader->name] = std::move(shader);
}

std::shared_ptr<Shader> Shader::FromDescription(const FieldJson& desc, const std::string& dir) {
    const nlohmann::json& d = desc.value;
    if (!d.is_object())
        throw std::runtime_error("a shader description is a JSON object");
    // Refusing unknown keys catches misspellings: "ztest" throws instead of quietly leaving the
    // default depth test. "aliases" is accepted here but read by FolderShaders.
    static const std::vector<std::string> known{
        "name",   "vertex", "fragment", "vertexSource", "fragmentSource", "common",  "queue",   "blend",
        "zWrite", "zTest",  "cull",     "properties",   "aliases",        "comment", "features"};
    for (auto it = d.begin(); it != d.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            throw std::runtime_error("unknown key '" + it.key() + "'");
    if (!d.contains("name") || !d["name"].is_string())
        throw std::runtime_error("a shader needs a \"name\"");
    auto s = std::make_shared<Shader>();
    s->name = d["name"].get<std::string>();
    std::filesystem::path base(dir);
    std::string common;
    if (d.value("common", true) && !dir.empty() && std::filesystem::exists(base / "Common.glsl"))
        common = ReadText(base / "Common.glsl") + "\n";
    // Puts one stage together as define, common code, body, so Common.glsl can already test
    // EC_VERTEX or EC_FRAGMENT. Inline source wins when a description has both forms.
    auto source = [&](const char* fileKey, const char* inlineKey, const char* stageDefine) {
        std::string body;
        if (d.contains(inlineKey))
            body = d[inlineKey].get<std::string>();
        else if (d.contains(fileKey)) {
            const std::string file = d[fileKey].get<std::string>();
            // The check comes before the join, since the / of std::filesystem::path drops base
            // when the right side is absolute.
            if (!StaysInside(file))
                throw std::runtime_error(std::string("\"") + fileKey + "\" is a file of the shader folder");
            body = ReadText(base / file);
        } else
            throw std::runtime_error(std::string("a shader needs \"") + fileKey + "\" (a file) or \"" +
                                     inlineKey + "\"");
        return std::string("#define ") + stageDefine + "\n" + common + body;
    };
    s->vertexSource = source("vertex", "vertexSource", "EC_VERTEX");
    s->fragmentSource = source("fragment", "fragmentSource", "EC_FRAGMENT");
    if (d.contains("queue"))
        s->renderQueue = QueueFrom(d["queue"]);
    if (d.contains("blend"))
        s->blend = EnumFromName<BlendMode>(d["blend"], "blend mode");
    if (d.contains("zWrite")) {
        if (!d["zWrite"].is_boolean())
            throw std::runtime_error("zWrite is true or false");
        s->zWrite = d["zWrite"].get<bool>();
    }
    if (d.contains("zTest"))
        s->zTest = EnumFromName<CompareFunction>(d["zTest"], "depth test");
    if (d.contains("cull"))
        s->cull = EnumFromName<CullMode>(d["cull"], "cull mode");
    if (d.contains("properties")) {
        const auto& props = d["properties"];
        if (!props.is_object())
            throw std::runtime_error("\"properties\" maps names to {\"type\": ..., \"default\": ...}");
        for (auto it = props.begin(); it != props.end(); ++it) {
            const auto& p = it.value();
            if (!p.is_object() || !p.contains("type") || !p["type"].is_string())
                throw std::runtime_error("property '" + it.key() + "' needs a \"type\"");
            ShaderPropertyType type = ShaderPropertyTypeFromName(p["type"].get<std::string>());
            // A property without a "default" still needs a value of its declared type, because
            // FeaturesFor compares materials against it.
            MaterialValue def;
            switch (type) {
            case ShaderPropertyType::Color:
                def = Color::White();
                break;
            case ShaderPropertyType::Vector:
                def = Vector4(0);
                break;
            case ShaderPropertyType::Float:
                def = 0.0f;
                break;
            case ShaderPropertyType::Int:
                def = 0;
                break;
            case ShaderPropertyType::Matrix:
                def = Matrix4x4(1.0f);
                break;
            case ShaderPropertyType::Texture:
                def = std::shared_ptr<Texture>();
                break;
            }
            if (p.contains("default")) {
                try {
                    def = MaterialValueFromJson(p["default"], type);
                } catch (const std::exception& e) {
                    throw std::runtime_error("property '" + it.key() + "': " + e.what());
                }
            }
            s->DeclareProperty(it.key(), type, std::move(def));
        }
    }
    // Must follow the properties, since each feature has to name one that is already declared.
    if (d.contains("features")) {
        const auto& features = d["features"];
        if (!features.is_object())
            throw std::runtime_error(
                "\"features\" maps property names to defines, e.g. {\"_Glossiness\": \"SPECULAR\"}");
        // nlohmann::json iterates an object in key order, so a feature's bit follows the sorted
        // property names, not their order in the description.
        for (auto it = features.begin(); it != features.end(); ++it) {
            const auto& define = it.value();
            if (!define.is_string() || !IsIdentifier(define.get<std::string>()))
                throw std::runtime_error("feature of '" + it.key() +
                                         "': the define is a name like \"SPECULAR\"");
            if (!s->FindProperty(it.key()))
                throw std::runtime_error("feature '" + define.get<std::string>() + "' names '" + it.key() +
                                         "', which is not among the shader's properties");
            // Tested before adding: sixteen features pass and the seventeenth throws.
            if (s->features.size() == kMaxFeatures)
                throw std::runtime_error("a shader has at most " + std::to_string(kMaxFeatures) +
                                         " features");
            s->features.push_back({PropertyToID(it.key()), define.get<std::string>()});
        }
    }
    return s;
}

// Each feature that differs from its default sets the bit of its index: with features 0 and 2 on,
// the result is 1 + 4 = 5. Reordering features therefore changes what a mask means.
uint32_t Shader::FeaturesFor(const Material* material, const Texture* mainTexture) const {
    uint32_t on = 0;
    for (size_t i = 0; i < std::min(features.size(), kMaxFeatures); ++i) {
        const ShaderProperty* declared = FindProperty(features[i].propertyId);
        if (!declared) // a shader made in code may name a property it does not declare: the feature stays off
            continue;
        // A property the material has no value for falls back to the declared default, which
        // leaves a non-texture feature off.
        const MaterialValue* value = material ? material->Lookup(features[i].propertyId) : nullptr;
        if (!value)
            value = &declared->defaultValue;
        bool differs;
        if (declared->type == ShaderPropertyType::Texture) {
            const auto* set = std::get_if<std::shared_ptr<Texture>>(value);
            // The override replaces only the main texture; other texture properties keep the
            // material's value.
            const Texture* drawn = mainTexture && features[i].propertyId == Material::MainTexId()
                                       ? mainTexture
                                       : (set ? set->get() : nullptr);
            // Compared by pointer: no texture and the shared white one both leave the feature off,
            // while another texture turns it on even if its pixels are all white.
            differs = drawn && drawn != Texture2D::White().get();
        } else {
            // A material that explicitly sets the default value counts as unchanged.
            differs = !(*value == declared->defaultValue);
        }
        if (differs)
            on |= 1u << i;
    }
    return on;
}

} // namespace ec
