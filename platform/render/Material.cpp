/*
 * Stores the values set on a material in a small list and resolves a property by searching that
 * list first and the shader's declared defaults second. The typed getters all read through Lookup
 * and convert between related kinds; a missing or unfitting value gives a neutral result instead
 * of an error. Changing a value, the shader or the whole property set takes a new stamp from one
 * counter shared by all materials. Building from JSON goes the other way: it checks keys and
 * shader first, then feeds each value through the same Set.
 */
#include "Material.h"

#include "FieldIO.h"
#include "MaterialJson.h"
#include "Texture.h"

#include <atomic>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ec {

Material::Material(std::shared_ptr<Shader> s) : shaderRef(std::move(s)) {
    if (shaderRef)
        name = shaderRef->name;
}

// An unknown name reaches the other constructor as a null shader, which that one accepts; the
// check afterwards turns it into an error.
Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {
    if (!shaderRef)
        throw std::runtime_error("Material: no shader named '" + std::string(shaderName) + "'");
}

// The base is built afresh and version is not listed, so the copy draws its own stamp. Shader and
// textures stay shared, since only the pointers to them are copied.
Material::Material(const Material& o)
    : Asset(), name(o.name + " (Instance)"), shaderRef(o.shaderRef), queue_(o.queue_), props(o.props) {}

void Material::SetShader(std::shared_ptr<Shader> s) {
    shaderRef = std::move(s);
    version = NextStamp();
}

int Material::renderQueue() const {
    // Negative means not set, so SetRenderQueue(-1) returns to the shader's queue, while 0 counts
    // as a real queue.
    if (queue_ >= 0)
        return queue_;
    return shaderRef ? shaderRef->renderQueue : RenderQueue::Geometry;
}

uint64_t Material::NextStamp() {
    // Counting up before returning makes the first stamp 1, and the atomic keeps stamps distinct
    // when materials change on several threads.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

int Material::ColorId() {
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

// Replaces in place, so an id occurs once in props and keeps the position of its first set. The
// stamp moves even when the new value equals the old.
void Material::Set(int id, MaterialValue v) {
    version = NextStamp();
    for (auto& p : props)
        if (p.id == id) {
            p.value = std::move(v);
            return;
        }
    props.push_back({id, std::move(v)});
}

// The result points into props or into the shader, so don't hold it across a Set, which may move
// the list's storage.
const MaterialValue* Material::Lookup(int id) const {
    for (const auto& p : props)
        if (p.id == id)
            return &p.value;
    if (shaderRef)
        if (const ShaderProperty* sp = shaderRef->FindProperty(id))
            return &sp->defaultValue;
    return nullptr;
}

bool Material::HasProperty(int id) const {
    return Lookup(id) != nullptr;
}

Color Material::GetColor(int id) const {
    const MaterialValue* v = Lookup(id);
    if (!v)
        return {};
    if (auto* c = std::get_if<Color>(v))
        return *c;
    if (auto* x = std::get_if<Vector4>(v))
        return {x->x, x->y, x->z, x->w};
    return {};
}

Vector4 Material::GetVector(int id) const {
    const MaterialValue* v = Lookup(id);
    if (!v)
        return Vector4(0);
    if (auto* x = std::get_if<Vector4>(v))
        return *x;
    if (auto* c = std::get_if<Color>(v))
        return c->ToVec4();
    return Vector4(0);
}

float Material::GetFloat(int id) const {
    const MaterialValue* v = Lookup(id);
    if (!v)
        return 0;
    if (auto* f = std::get_if<float>(v))
        return *f;
    if (auto* i = std::get_if<int>(v))
        return static_cast<float>(*i);
    return 0;
}

int Material::GetInt(int id) const {
    const MaterialValue* v = Lookup(id);
    if (!v)
        return 0;
    if (auto* i = std::get_if<int>(v))
        return *i;
    // The cast drops the fraction: 2.9 reads as 2 and -2.9 as -2.
    if (auto* f = std::get_if<float>(v))
        return static_cast<int>(*f);
    return 0;
}

Matrix4x4 Material::GetMatrix(int id) const {
    const MaterialValue* v = Lookup(id);
    // A missing property and one of another kind both end up as null here and give the identity
    // matrix, not a zero one.
    if (auto* m = v ? std::get_if<Matrix4x4>(v) : nullptr)
        return *m;
    return Matrix4x4(1.0f);
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const MaterialValue* v = Lookup(id);
    if (auto* t = v ? std::get_if<std::shared_ptr<Texture>>(v) : nullptr)
        return *t;
    return nullptr;
}

// Replaces the whole set: a value that only this material had falls back to its shader's default.
// Shader, queue and name stay.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    props = other.props;
    version = NextStamp();
}

std::shared_ptr<Material> Material::FromDescription(const FieldJson& desc) {
    const nlohmann::json& d = desc.value;
    if (!d.is_object())
        throw std::runtime_error("a material is a JSON object {\"shader\": ..., \"properties\": {...}}");
    for (auto it = d.begin(); it != d.end(); ++it)
        if (it.key() != "shader" && it.key() != "properties" && it.key() != "renderQueue" &&
            it.key() != "name")
            throw std::runtime_error("unknown key '" + it.key() +
                                     "' (expected shader, properties, renderQueue, name)");
    if (!d.contains("shader") || !d["shader"].is_string())
        throw std::runtime_error("a material needs a \"shader\" name");
    std::string shaderName = d["shader"].get<std::string>();
    auto shader = Shader::Find(shaderName);
    if (!shader)
        throw std::runtime_error("no shader named '" + shaderName + "'");
    auto m = std::make_shared<Material>(shader);
    if (d.contains("name"))
        m->name = d["name"].get<std::string>();
    if (d.contains("renderQueue")) {
        // A JSON 2000 passes; 2000.0 is a floating-point number and is refused.
        if (!d["renderQueue"].is_number_integer())
            throw std::runtime_error("renderQueue is an integer");
        m->SetRenderQueue(d["renderQueue"].get<int>());
    }
    if (d.contains("properties")) {
        const auto& props = d["properties"];
        if (!props.is_object())
            throw std::runtime_error("\"properties\" maps property names to values");
        for (auto it = props.begin(); it != props.end(); ++it) {
            // A property the shader doesn't declare is still set; its type is then left empty and
            // told from the form of the JSON value.
            const ShaderProperty* decl = shader->FindProperty(it.key());
            std::optional<ShaderPropertyType> type;
            if (decl)
                type = decl->type;
            try {
                m->Set(Shader::PropertyToID(it.key()), MaterialValueFromJson(it.value(), type));
            } catch (const std::exception& e) {
                // The value readers don't know which property they read, so its name is put in
                // front of their message here.
                throw std::runtime_error("property '" + it.key() + "': " + e.what());
            }
        }
    }
    return m;
}

} // namespace ec
