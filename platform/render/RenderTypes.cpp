/*
 * Connects the rendering components and assets to the scene loader. RegisterRenderTypes registers
 * component types, then one JSON loader per asset type; it has to run before anything looks those
 * types up. The texture loaders check the keys first, build the object, then apply the optional
 * settings. Problems are reported through the LoadContext, and exceptions from constructors and
 * FromDescription calls are turned into such reports.
 */
#include "RenderTypes.h"

#include "AssetLoaders.h"
#include "AssetStore.h"
#include "Camera.h"
#include "DataFile.h"
#include "Light.h"
#include "LoadContext.h"
#include "Material.h"
#include "MaterialJson.h"
#include "MeshFilter.h"
#include "MeshRenderer.h"
#include "ParticleSystem.h"
#include "RenderSettings.h"
#include "RenderTexture.h"
#include "RendererComponent.h"
#include "SkinnedMeshRenderer.h"
#include "SpriteMask.h"
#include "SpriteRenderer.h"
#include "Texture2D.h"
#include "TrailRenderer.h"
#include "TypeBuilder.h"
#include "TypeInfo.h"

#include <filesystem>
#include <optional>

namespace ec {

EC_DEFINE_TYPE(Camera)
EC_DEFINE_TYPE(SpriteMask)
EC_DEFINE_TYPE(Light)
EC_DEFINE_TYPE(MeshFilter)
EC_DEFINE_TYPE(MeshRenderer)
EC_DEFINE_TYPE(ParticleSystem)
EC_DEFINE_TYPE(RenderSettings)
EC_DEFINE_TYPE(RendererComponent)
EC_DEFINE_TYPE(SkinnedMeshRenderer)
EC_DEFINE_TYPE(SpriteRenderer)
EC_DEFINE_TYPE(TrailRenderer)

namespace {
// Reads one enum through FieldIO, with the key handed to ctx for the duration of the read.
template <class E>
E EnumValue(const nlohmann::json& j, LoadContext& ctx, const char* what) {
    E out{};
    FieldScope scope(ctx, what);
    FieldIO<E>::Read(j, out, ctx);
    return out;
}

// Refuses keys outside the known list, so a misspelling such as "widht" is reported instead of
// silently leaving the default. A key added to a loader must be added to its list too.
void CheckKeys(const nlohmann::json& j, LoadContext& ctx, std::initializer_list<const char*> known,
               const char* kind) {
    if (!j.is_object())
        ctx.Fail(std::string("a ") + kind + " is described by a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || it.key() == k;
        if (!ok)
            ctx.Fail(std::string("unknown key '") + it.key() + "' of a " + kind);
    }
}

// A missing key gives def; a key that is present is always read, so a bad value does not fall back
// to the default.
int IntValue(const nlohmann::json& j, const char* key, int def, LoadContext& ctx) {
    if (!j.contains(key))
        return def;
    int v = 0;
    FieldScope scope(ctx, key);
    FieldIO<int>::Read(j[key], v, ctx);
    return v;
}

// Pixels come from the optional file and then the optional fill, starting from a texture of the
// described size, 4 x 4 by default.
std::shared_ptr<Texture2D> LoadTexture2D(const nlohmann::json& j, LoadContext& ctx) {
    CheckKeys(j, ctx,
              {"width", "height", "format", "fill", "file", "mipmaps", "filterMode", "wrapMode", "name"},
              "texture");
    TextureFormat format =
        j.contains("format") ? EnumValue<TextureFormat>(j["format"], ctx, "format") : TextureFormat::RGBA32;
    bool mips = j.value("mipmaps", true);
    std::shared_ptr<Texture2D> t;
    try {
        t = std::make_shared<Texture2D>(IntValue(j, "width", 4, ctx), IntValue(j, "height", 4, ctx), format,
                                        mips);
    } catch (const std::exception& e) {
        // The code below uses t without a null check, so it relies on Fail not returning.
        ctx.Fail(e.what());
    }
    if (j.contains("file")) {
        if (!j["file"].is_string() || !AssetStore::Installed())
            ctx.Fail("\"file\" is an image path under the assets folder");
        const std::string file = j["file"].get<std::string>();
        // The path comes from the description, so it is checked before it is joined to the assets
        // folder.
        if (!StaysInside(file))
            ctx.Fail("\"file\" is an image path under the assets folder");
        std::string full = AssetStore::Get().FullPath(file);
        std::string error;
        // An empty optional means the read failed, with the reason in error; an empty file is
        // still data and is left to LoadImage to judge.
        std::optional<std::string> data = ReadRegularFile(full, error);
        if (!data)
            ctx.Fail("cannot read image: " + error);
        if (!t->LoadImage({reinterpret_cast<const uint8_t*>(data->data()), data->size()}))
            ctx.Fail("'" + full + "' is not an image (PNG, JPEG, BMP or TGA)");
    }
    // Comes after the file, so with both keys present the fill is applied last.
    if (j.contains("fill")) {
        Color c;
        FieldScope scope(ctx, "fill");
        FieldIO<Color>::Read(j["fill"], c, ctx);
        t->Fill(c);
    }
    if (j.contains("filterMode"))
        t->filterMode = EnumValue<FilterMode>(j["filterMode"], ctx, "filterMode");
    if (j.contains("wrapMode"))
        t->wrapMode = EnumValue<TextureWrapMode>(j["wrapMode"], ctx, "wrapMode");
    if (j.contains("name"))
        t->name = j["name"].get<std::string>();
    // Must follow the file and fill steps so that it covers their pixels; mips is the same choice
    // the constructor got.
    t->Apply(mips);
    return t;
}

// The "renderTexture" key is accepted but its value is not read here; its presence only matters to
// the general Texture loader. With no other keys the result is 256 x 256, ARGB32, with 24 depth
// bits.
std::shared_ptr<RenderTexture> LoadRenderTexture(const nlohmann::json& j, LoadContext& ctx) {
    CheckKeys(j, ctx,
              {"renderTexture", "width", "height", "depth", "format", "filterMode", "wrapMode", "name"},
              "render texture");
    RenderTextureDescriptor d;
    d.width = IntValue(j, "width", 256, ctx);
    d.height = IntValue(j, "height", 256, ctx);
    d.depthBufferBits = IntValue(j, "depth", 24, ctx);
    if (j.contains("format"))
        d.format = EnumValue<RenderTextureFormat>(j["format"], ctx, "format");
    std::shared_ptr<RenderTexture> rt;
    try {
        // The constructor throws for a size outside 1 to 16384, which becomes a load error here.
        rt = std::make_shared<RenderTexture>(d);
    } catch (const std::exception& e) {
        ctx.Fail(e.what());
    }
    if (j.contains("filterMode"))
        rt->filterMode = EnumValue<FilterMode>(j["filterMode"], ctx, "filterMode");
    if (j.contains("wrapMode"))
        rt->wrapMode = EnumValue<TextureWrapMode>(j["wrapMode"], ctx, "wrapMode");
    if (j.contains("name"))
        rt->name = j["name"].get<std::string>();
    return rt;
}
} // namespace

// A component type needs a line here as well as its definition above; RendererComponent is defined
// but not registered.
void RegisterRenderTypes() {
    TypeRegistry::Register<Camera>();
    TypeRegistry::Register<Light>();
    TypeRegistry::Register<RenderSettings>();
    TypeRegistry::Register<MeshFilter>();
    TypeRegistry::Register<MeshRenderer>();
    TypeRegistry::Register<SkinnedMeshRenderer>();
    TypeRegistry::Register<SpriteRenderer>();
    TypeRegistry::Register<SpriteMask>();
    TypeRegistry::Register<ParticleSystem>();
    TypeRegistry::Register<TrailRenderer>();

    AssetLoaders::Register<Material>(
        [](const nlohmann::json& j, LoadContext& ctx) -> std::shared_ptr<Material> {
            // A SceneLoadError passes through unchanged, so an error that is already a load error
            // is not wrapped in a second one. Other exceptions are reported with their message.
            try {
                return Material::FromDescription(j);
            } catch (const SceneLoadError&) {
                throw;
            } catch (const std::exception& e) {
                ctx.Fail(e.what());
            }
            return nullptr;
        });
    AssetLoaders::Register<Mesh>([](const nlohmann::json& j, LoadContext& ctx) -> std::shared_ptr<Mesh> {
        try {
            return Mesh::FromDescription(j);
        } catch (const std::exception& e) {
            ctx.Fail(e.what());
        }
        return nullptr;
    });
    // The lookup form needs "find" to be the sole key and a string; {"find": "X", "name": "Y"} is
    // treated as a full description. An unknown name is an error, not a null shader.
    AssetLoaders::Register<Shader>([](const nlohmann::json& j, LoadContext& ctx) -> std::shared_ptr<Shader> {
        // {"find": "Edgecart/Lit"} names a library shader; anything else describes one.
        if (j.is_object() && j.size() == 1 && j.contains("find") && j["find"].is_string()) {
            auto s = Shader::Find(j["find"].get<std::string>());
            if (!s)
                ctx.Fail("no shader named " + j["find"].dump());
            return s;
        }
        try {
            return Shader::FromDescription(j, Shader::LibraryFolder());
        } catch (const std::exception& e) {
            ctx.Fail(e.what());
        }
        return nullptr;
    });
    AssetLoaders::Register<Texture2D>(LoadTexture2D);
    // In the general loader below, "depth" alone also selects a render texture, as LoadTexture2D
    // would refuse that key: {"depth": 16, "width": 64} gives a 64 x 256 target with 16 depth
    // bits. Values that are not objects go to LoadTexture2D, whose key check reports them.
    AssetLoaders::Register<RenderTexture>(LoadRenderTexture);
    // A field of the general kind takes either; {"renderTexture": true, ...} makes a render texture.
    AssetLoaders::Register<Texture>(
        [](const nlohmann::json& j, LoadContext& ctx) -> std::shared_ptr<Texture> {
            if (j.is_object() && (j.contains("renderTexture") || j.contains("depth")))
                return LoadRenderTexture(j, ctx);
            return LoadTexture2D(j, ctx);
        });
}

} // namespace ec
