/*
 * Turns a live component into JSON by letting its type's reflected write function push the fields
 * out, with this object as the context that answers for references. An object reference becomes a
 * path, chosen by whether the target belongs to the file's own tree, its scene or a loaded
 * template. Each path is looked up again before it is returned, so what is written leads back to
 * the same object.
 */
#include "SceneFieldWriter.h"

#include "AssetStore.h"

#include <fmt/format.h>

namespace ec {

using ojson = nlohmann::ordered_json;

namespace {
// The names from below `top` down to `go`, joined with '/'; empty for `top` itself.
std::string PathBelow(const GameObject& top, const GameObject& go) {
    // Built from the bottom up: for Wheel inside Body it is "Wheel", then "Body/Wheel". The object
    // must be `top` or lie below it, because the walk stops only on reaching `top`.
    std::string path;
    for (const GameObject* g = &go; g != &top; g = g->Parent())
        path = path.empty() ? g->name : g->name + "/" + path;
    return path;
}

const GameObject& TopOf(const GameObject& go) {
    const GameObject* g = &go;
    while (g->Parent())
        g = g->Parent();
    return *g;
}

const GameObject* FindBelow(const GameObject& top, const std::string& path) {
    if (path.empty())
        return &top;
    Transform* t = top.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}
} // namespace

SceneFieldWriter::SceneFieldWriter(AssetStore& s, std::string fileName, const Scene* sc)
    : store(s), file(std::move(fileName)), scene(sc) {}

SceneFieldWriter::SceneFieldWriter(AssetStore& s, std::string fileName, const GameObject& r)
    : store(s), file(std::move(fileName)), root(&r) {}

ojson SceneFieldWriter::Write(const Component& component) {
    // Lets Fail name the component while its fields are being written.
    current = &component;
    ojson fields = ojson::object();
    FieldJsonOut out{fields};
    component.GetTypeInfo().write(component, out, *this);
    current = nullptr;
    return fields;
}

ojson SceneFieldWriter::ObjectReference(const GameObject* go) {
    // An empty reference is written as JSON null.
    if (!go)
        return nullptr;
    const GameObject& top = TopOf(*go);
    const GameObject* found = nullptr;
    ojson value;
    if (root && &top == root) {
        std::string path = PathBelow(top, *go);
        found = FindBelow(top, path);
        value = path;
    } else if (scene && go->GetScene() == scene) {
        std::string path = go->Path();
        found = AssetStore::FindInScene(scene->Roots(), path);
        value = path;
    } else if (const std::string* templateFile = store.TemplateFile(top)) {
        std::string path = PathBelow(top, *go);
        found = FindBelow(top, path);
        value = {{"asset", *templateFile}};
        // Left out for the template's root, so that reference names the whole file.
        if (!path.empty())
            value["path"] = path;
    } else {
        Fail(fmt::format("'{}' is neither an object of {} nor of a loaded template", go->Path(), file));
    }
    // Two siblings named Wheel share one path and the lookup returns a single object, so writing
    // the other throws instead of silently pointing at its twin.
    if (found != go)
        Fail(fmt::format("'{}' shares its path with an earlier object, so the file cannot name it",
                         go->Path()));
    return value;
}

ojson SceneFieldWriter::AssetReference(const Asset& asset) {
    if (!asset.path.empty())
        return asset.path;
    // Parsed so that the description goes in as nested JSON and not as a quoted string.
    if (!asset.description.empty())
        return ojson::parse(asset.description);
    Fail("the asset was made by code: it has neither a file nor a description to write");
}

void SceneFieldWriter::Fail(const std::string& what) {
    std::string msg = file;
    if (current)
        msg += ": " + current->GetTypeInfo().name;
    if (!fieldPath.empty())
        msg += ": field '" + FieldPathText(fieldPath) + "'";
    throw SceneWriteError(msg + ": " + what);
}

} // namespace ec
