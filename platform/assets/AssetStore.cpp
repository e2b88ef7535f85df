/*
 * Turns JSON scene and template files into trees of GameObjects and keeps loaded templates and
 * assets for reuse. FileLoader works in two passes over one parsed document: it first makes the
 * objects and their components and queues the components with their JSON entries, then ApplyFields
 * reads the queue, so a field can refer to an object further down the file. The queue points into
 * the document, which must outlive the second pass. AssetStore supplies the text, virtual files
 * before the disk, and caches results by path. Reading a field can call back into the store, so
 * one load may nest inside another.
 */
#include "AssetStore.h"

#include "AssetLoaders.h"
#include "DataFile.h"
#include "JsonText.h"
#include "LayerMask.h"
#include "Log.h"
#include "SceneChecks.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <optional>
#include <set>

namespace ec {

namespace {
// A local static is made on first use, so the slot is ready whichever translation unit asks first.
// It stays null until Install.
std::unique_ptr<AssetStore>& StoreSlot() {
    static std::unique_ptr<AssetStore> store;
    return store;
}

// Registration order matters: FindImporter takes the first entry whose extension fits.
std::vector<std::pair<std::string, FileImporterFn>>& Importers() {
    static std::vector<std::pair<std::string, FileImporterFn>> importers;
    return importers;
}

// The member `key` of a JSON object, or null (also for a value that is no object): one look-up where
// contains() and then operator[] make two.
const nlohmann::json* Member(const nlohmann::json& j, const char* key) {
    if (!j.is_object())
        return nullptr;
    auto it = j.find(std::string_view(key)); // compared as a view: no strlen at each step
    // The pointer leads into the document itself and is good only while that document lives
    // unchanged.
    return it == j.end() ? nullptr : &*it;
}

} // namespace

// Builds the objects of one file and reads their fields; one per file being loaded.
class FileLoader final : public LoadContext {
public:
    FileLoader(AssetStore& s, std::string f, bool isTemplate)
        : store(s), file(std::move(f)), templateFile(isTemplate) {}

    // Owned here until the caller moves them out, so a load that throws takes its half-made
    // objects with it.
    std::vector<std::unique_ptr<GameObject>> roots;
    // The objects that the file's paths name, when its objects are live already (fields read in place).
    const std::vector<std::unique_ptr<GameObject>>* liveRoots = nullptr;

    // For a component that is live already: no queue is needed, as the objects its fields may name
    // exist.
    void ReadInto(Component& c, const nlohmann::json& fields) {
        SetCurrent(&c.gameObject());
        c.GetTypeInfo().read(c, FieldJson{fields}, *this);
    }

    void BuildRoots(const nlohmann::json& objects) {
        if (!objects.is_array())
            FailHere("\"objects\" must be a list of objects");
        for (const auto& desc : objects)
            roots.push_back(Build(desc, nullptr));
    }
    void BuildSingle(const nlohmann::json& desc) { roots.push_back(Build(desc, nullptr)); }

    // Second pass: fields and overrides, once every object of the file exists.
    void ApplyFields() {
        // Entries are read in the order they were queued. Overrides of a template copy are queued
        // after the components of its children, and those of an outer object after those of the
        // objects below it, so the outermost change is read last and wins.
        for (auto& p : pending) {
            SetCurrent(&p.component->gameObject());
            // Counts the keys of the entry that are not fields, for the reader. {"component": "X",
            // "enabled": false, "speed": 2} gives 1 + 1 = 2. An override entry has its type as the
            // key outside it, so there the count normally starts at 0.
            size_t entryKeys = p.named ? 1 : p.desc->count("component");
            if (auto enabled = p.desc->find("enabled"); enabled != p.desc->end()) {
                FieldScope scope(*this, "enabled");
                if (!enabled->is_boolean())
                    Fail("expected true or false");
                SetEnabled(*p.component, enabled->get<bool>());
                ++entryKeys;
            }
            p.component->GetTypeInfo().read(*p.component, FieldJson{*p.desc, entryKeys}, *this);
        }
    }

    // Takes just the form {"asset": file}, with no second key, and gives an id that may stand for
    // a template not built yet. Other forms, such as one with a "path", yield an empty id.
    ObjectId TemplateHandle(const nlohmann::json& value) override {
        if (!value.is_object() || value.size() != 1 || !value.contains("asset") ||
            !value["asset"].is_string())
            return {};
        return store.TemplateHandle(value["asset"].get<std::string>());
    }

    // Three forms are understood: null for no object, {"asset": file} with an optional "path"
    // below that template's root, and a plain string for an object of the same file. A path that
    // leads nowhere is an error, so null comes back only when the file says null.
    GameObject* ResolveObject(const nlohmann::json& value) override {
        if (value.is_null())
            return nullptr;
        if (value.is_object() && value.contains("asset")) {
            if (!value["asset"].is_string())
                Fail("\"asset\" must be a file path");
            // This builds the template now if it is not kept yet, through a FileLoader of its own,
            // so the queue and current object of this one are not disturbed.
            GameObject& t = store.LoadTemplate(value["asset"].get<std::string>());
            if (value.contains("path")) {
                Transform* sub = t.transform().Find(value["path"].get<std::string>());
                if (!sub)
                    Fail(fmt::format("no object at path '{}' in template {}",
                                     value["path"].get<std::string>(), value["asset"].get<std::string>()));
                return &sub->gameObject();
            }
            return &t;
        }
        if (!value.is_string())
            Fail("a reference is an object path, {\"asset\": file} or null; got " + value.dump());
        std::string path = value.get<std::string>();
        GameObject* go = FindPath(path);
        if (!go)
            Fail(fmt::format("no object at path '{}'", path));
        return go;
    }

    // A string names a file and goes through the store's cache, so its users share one asset. Any
    // other value is a description written in place, given to the loader each time it is met and
    // not cached here.
    std::shared_ptr<Asset> LoadAsset(std::type_index type, const nlohmann::json& value) override {
        if (value.is_string())
            return store.LoadAsset(type, value.get<std::string>());
        const AssetLoaderFn* loader = AssetLoaders::Find(type);
        if (!loader)
            Fail("no loader for this kind of asset");
        auto asset = (*loader)(value, *this);
        if (!asset)
            Fail("the asset description was refused");
        // A loader may hand out a shared asset (a built-in mesh) that already knows its description.
        if (asset->path.empty() && asset->description.empty())
            asset->description = value.dump();
        return asset;
    }

    // Puts the message together from the outside in: file, object, field, reason. It has to be
    // called while the FieldScope of the faulty value is still in force, or the field is missing
    // from the text.
    [[noreturn]] void Fail(const std::string& what) override {
        std::string msg = file;
        if (std::string object = CurrentObjectPath(); !object.empty())
            msg += ": object '" + object + "'";
        if (!fieldPath.empty())
            msg += ": field '" + FieldPathText(fieldPath) + "'";
        throw SceneLoadError(msg + ": " + what);
    }

private:
    // Both pointers are borrowed. The component stays at its address while its object changes
    // owner, since only the unique_ptr moves; the entry belongs to the JSON document.
    struct Pending {
        Component* component;
        const nlohmann::json* desc;
        bool named = true; // an entry of a "components" list, which names its type
    };

    AssetStore& store;
    std::string file;
    // Decides how FindPath reads a path: from the single root of a template, or from the top-level
    // objects of a scene.
    bool templateFile;
    // The object that messages name. Its path is only made for a message: making it for every object
    // would cost time and memory growing with the square of the depth of a hierarchy.
    const GameObject* currentObject = nullptr;
    const GameObject* currentParent = nullptr; // with currentName: an object not made yet
    std::string currentName;

    void SetCurrent(const GameObject* go) {
        currentObject = go;
        currentParent = nullptr;
        currentName.clear();
    }
    // Uses the live object if there is one, else the parent's path with the name from the file, as
    // in "Robot/Arm" for a child Arm that is still being checked. A root that is not made yet has
    // only its name.
    std::string CurrentObjectPath() const {
        if (currentObject)
            return currentObject->Path();
        if (currentParent)
            return currentParent->Path() + "/" + currentName;
        return currentName;
    }
    std::vector<Pending> pending;

    [[noreturn]] void FailHere(const std::string& what) { Fail(what); }

    // A component that is no Behaviour has no switch: "enabled": true is accepted without effect,
    // false is refused.
    static void SetEnabled(Component& c, bool value) {
        if (auto* b = dynamic_cast<Behaviour*>(&c))
            b->SetEnabled(value);
        else if (!value)
            throw SceneLoadError("only behaviours can be disabled");
    }

    // In a template the root's own name is not part of the path: "Arm/Hand" starts below the root,
    // and "" or "." is the root. In a scene the first part names a top-level object, as in
    // "Robot/Arm/Hand".
    GameObject* FindPath(const std::string& path) {
        const auto& tops = liveRoots ? *liveRoots : roots;
        if (templateFile) {
            if (tops.empty())
                return nullptr;
            if (path.empty() || path == ".")
                return tops.front().get();
            Transform* t = tops.front()->transform().Find(path);
            return t ? &t->gameObject() : nullptr;
        }
        return AssetStore::FindInScene(tops, path);
    }

    std::string PathOf(const GameObject& go) const { return go.Path(); }

    // Touches only what the description mentions. Overrides depend on this: a change that gives
    // just "position" leaves the name, rotation and the rest as the template had them.
    void ReadObjectBasics(const nlohmann::json& desc, GameObject& go) {
        // Shared by position and scale. The setter runs only after the whole vector has been read,
        // so a bad value changes nothing.
        auto vec3 = [&](const char* key, auto setter) {
            const nlohmann::json* value = Member(desc, key);
            if (!value)
                return;
            FieldScope scope(*this, key);
            Vector3 v;
            FieldIO<Vector3>::Read(*value, v, *this);
            setter(v);
        };
        if (const nlohmann::json* name = Member(desc, "name")) {
            FieldScope scope(*this, "name");
            FieldIO<std::string>::Read(*name, go.name, *this);
        }
        // Set after the name is read, so that messages from here on show the object's new name in
        // its path.
        SetCurrent(&go);
        if (const nlohmann::json* active = Member(desc, "active")) {
            FieldScope scope(*this, "active");
            bool a = true;
            FieldIO<bool>::Read(*active, a, *this);
            go.SetActive(a);
        }
        if (const nlohmann::json* tag = Member(desc, "tag")) {
            FieldScope scope(*this, "tag");
            FieldIO<std::string>::Read(*tag, go.tag, *this);
        }
        if (const nlohmann::json* layerValue = Member(desc, "layer")) {
            FieldScope scope(*this, "layer");
            const auto& l = *layerValue;
            // Stays -1 when the value is neither a string nor an integer, so the range check below
            // also catches a wrong type. Layers 0 to 31 pass, 32 fails.
            int layer = -1;
            if (l.is_string())
                layer = LayerMask::NameToLayer(l.get<std::string>());
            else if (l.is_number_integer())
                layer = l.get<int>();
            if (layer < 0 || layer > 31)
                Fail("unknown layer " + l.dump());
            go.SetLayer(layer);
        }
        vec3("position", [&](Vector3 v) { go.transform().SetLocalPosition(v); });
        if (const nlohmann::json* rotation = Member(desc, "rotation")) {
            FieldScope scope(*this, "rotation");
            Quaternion q;
            FieldIO<Quaternion>::Read(*rotation, q, *this);
            go.transform().SetLocalRotation(q);
        }
        vec3("scale", [&](Vector3 v) { go.transform().SetLocalScale(v); });
    }

    // Keys outside this list are errors, so a misspelt one is reported instead of being ignored. A
    // new key has to be added here as well as where it is read.
    static bool IsObjectKey(std::string_view key) {
        static constexpr std::string_view keys[] = {"name",     "active",   "tag",      "layer",
                                                    "position", "rotation", "scale",    "components",
                                                    "children", "template", "overrides"};
        return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
    }

    // Serves both "components" of an object and "addComponents" of an override. The components are
    // made at once, their fields only queued.
    void AddComponents(const nlohmann::json& list, GameObject& go) {
        FieldScope scope(*this, "components");
        if (!list.is_array())
            Fail("expected a list of components");
        for (const auto& desc : list) {
            const nlohmann::json* component = Member(desc, "component");
            if (!component || !component->is_string())
                Fail("each component needs \"component\": \"TypeName\"");
            const std::string& typeName = component->get_ref<const std::string&>();
            // An object has its Transform from the start, so an entry for it adds nothing and only
            // queues the fields.
            if (typeName == "Transform") {
                pending.push_back({&go.transform(), &desc});
                continue;
            }
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type)
                Fail("unknown component '" + typeName + "'");
            if (!type->create)
                Fail("component '" + typeName + "' is abstract");
            // Added now and read later: by the time a field refers to another object, that object
            // has its components from the file in place.
            Component& c = go.AddComponent(*type);
            pending.push_back({&c, &desc});
        }
    }

    // One object being built: made and read, its children built one after another.
    struct Building {
        const nlohmann::json* desc;
        const nlohmann::json* children; // the list of its children, or null
        std::unique_ptr<GameObject> go;
        // Tells the loop in Build where to go on in the list when a child is finished and this
        // entry is on top of the stack again.
        size_t nextChild = 0;
    };

    // Builds an object and everything below it. An explicit stack instead of recursion: a hierarchy may
    // be deeper than the call stack allows.
    std::unique_ptr<GameObject> Build(const nlohmann::json& desc, GameObject* parent) {
        // The top of the stack is the object being worked on. For A with children B and C the
        // stack goes A, A B, A, A C, A: each child is attached to A when it is finished, and A is
        // returned when the stack runs empty.
        std::vector<Building> stack;
        // On a failure the objects go deepest first, as they would have with recursion.
        struct Unwind {
            std::vector<Building>& stack;
            // A child points at its parent through a raw pointer before it is attached, so the
            // parent must go later. A vector does not promise the order in which it destroys its
            // elements, hence the explicit pops. Declared after the stack, this guard runs while
            // the stack still exists.
            ~Unwind() {
                while (!stack.empty())
                    stack.pop_back();
            }
        } unwind{stack};
        stack.push_back(Begin(desc, parent));
        for (;;) {
            Building& b = stack.back();
            if (b.children && b.nextChild < b.children->size()) {
                const nlohmann::json& childSpec = (*b.children)[b.nextChild++];
                // Taken before the push: growing the vector moves the Building entries, but the
                // object on the heap keeps its address.
                GameObject* owner = b.go.get();
                stack.push_back(Begin(childSpec, owner)); // b is invalid from here on
                continue;
            }
            // The children have moved the current object on, so it is set back for messages about
            // the overrides. These come after the children are attached, so their paths can also
            // reach children listed in this file.
            SetCurrent(b.go.get());
            if (const nlohmann::json* overrides = Member(*b.desc, "overrides"))
                ApplyOverrides(*overrides, *b.go);
            std::unique_ptr<GameObject> done = std::move(b.go);
            // Ends the provisional link that Begin made. AttachChild sets the lasting one, and a
            // root is handed out without a parent.
            done->parent = nullptr;
            stack.pop_back();
            if (stack.empty())
                return done;
            SetCurrent(stack.back().go.get());
            AttachChild(*stack.back().go, std::move(done));
        }
    }

    // Everything of an object before its children: checks, template copy, basics and components.
    Building Begin(const nlohmann::json& desc, GameObject* parent) {
        // There is no object to name yet, so messages fall back on the parent and the name taken
        // from the file. That name is looked up before the type check, which works because Member
        // gives null for a value that is no object.
        currentObject = nullptr;
        currentParent = parent;
        const nlohmann::json* name = Member(desc, "name");
        currentName = name && name->is_string() ? name->get<std::string>() : std::string("?");
        if (!desc.is_object())
            Fail("an object must be a JSON object, got " + desc.dump());
        for (auto it = desc.begin(); it != desc.end(); ++it)
            if (!IsObjectKey(it.key())) {
                FieldScope scope(*this, it.key());
                Fail("unknown key of an object");
            }
        std::unique_ptr<GameObject> go;
        if (const nlohmann::json* templateFile = Member(desc, "template")) {
            if (!templateFile->is_string())
                Fail("\"template\" must be a file path");
            // The copy arrives complete, with its own fields read and its references resolved
            // within the template's file. The basics and components read below then apply on top
            // of it.
            go = store.NestedCopy(templateFile->get_ref<const std::string&>());
        } else {
            go = std::make_unique<GameObject>();
            if (Member(desc, "overrides"))
                Fail("\"overrides\" only applies to a copy of a template");
        }
        go->parent = parent; // for paths in messages; the real link is made when the object is done
        ReadObjectBasics(desc, *go);
        if (const nlohmann::json* components = Member(desc, "components"))
            AddComponents(*components, *go);
        const nlohmann::json* children = Member(desc, "children");
        if (children && !children->is_array())
            Fail("\"children\" must be a list");
        return {&desc, children, std::move(go)};
    }

    static void AttachChild(GameObject& parent, std::unique_ptr<GameObject> child);

    // Each key is a path below the root of the copy, with the empty key for the root itself.
    // Basics and added components take effect at once, while field changes join the queue and are
    // read with the fields of the whole file.
    void ApplyOverrides(const nlohmann::json& overrides, GameObject& root) {
        if (!overrides.is_object())
            Fail("\"overrides\" maps object paths to changes");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            Transform* t = it.key().empty() ? &root.transform() : root.transform().Find(it.key());
            if (!t)
                Fail(fmt::format("override of '{}': no such object in the template", it.key()));
            GameObject& target = t->gameObject();
            const auto& change = it.value();
            if (!change.is_object())
                Fail("an override is an object");
            for (auto k = change.begin(); k != change.end(); ++k)
                if (k.key() != "components" && k.key() != "addComponents" && k.key() != "active" &&
                    k.key() != "position" && k.key() != "rotation" && k.key() != "scale" &&
                    k.key() != "name" && k.key() != "layer" && k.key() != "tag") {
                    FieldScope scope(*this, k.key());
                    Fail("unknown key of an override");
                }
            ReadObjectBasics(change, target);
            // Added before the changes are looked up, so "components" of the same override may
            // also address a component that is new here.
            if (const nlohmann::json* added = Member(change, "addComponents"))
                AddComponents(*added, target);
            if (const nlohmann::json* components = Member(change, "components")) {
                const auto& comps = *components;
                if (!comps.is_object())
                    Fail("override \"components\" maps a component type to field values");
                for (auto c = comps.begin(); c != comps.end(); ++c) {
                    const TypeInfo* type = TypeRegistry::Find(c.key());
                    // An unregistered type and a registered one that the object lacks both end as
                    // null and give the same message.
                    Component* comp = c.key() == "Transform" ? &target.transform()
                                      : type                 ? target.GetComponent(*type)
                                                             : nullptr;
                    if (!comp)
                        Fail(fmt::format("override of '{}': the object has no component {}", it.key(),
                                         c.key()));
                    if (c.value().is_null())
                        continue; // no changes
                    if (!c.value().is_object())
                        Fail(fmt::format("override of '{}': the changes of {} must be an object of fields",
                                         it.key(), c.key()));
                    // Marked as unnamed because the type stood in the key, not in the entry;
                    // ApplyFields counts the keys accordingly.
                    pending.push_back({comp, &c.value(), false});
                }
            }
        }
    }
};

// Sets both sides of the link: the raw pointer upwards and the ownership downwards. New children
// go to the end, so they keep the order of the file and follow those a template copy brought
// along.
void FileLoader::AttachChild(GameObject& parent, std::unique_ptr<GameObject> child) {
    child->parent = &parent;
    parent.children.push_back(std::move(child));
}

// ---- AssetStore
// --------------------------------------------------------------------------------------------

AssetStore& AssetStore::Install(Engine& engine, std::string rootDir) {
    // The new store is constructed before the old one is destroyed. The loader given to the engine
    // holds a plain pointer, so scenes may be loaded through it only while this store is the
    // installed one.
    StoreSlot().reset(new AssetStore(engine, std::move(rootDir)));
    AssetStore* s = StoreSlot().get();
    engine.SetSceneLoader([s](const std::string& path, Scene& into) { s->LoadSceneFile(path, into); });
    return *s;
}

// Throws when nothing is installed; code that can do without a store asks Installed first.
AssetStore& AssetStore::Get() {
    if (!StoreSlot())
        throw std::logic_error("AssetStore::Get: no asset store is installed");
    return *StoreSlot();
}

bool AssetStore::Installed() {
    return StoreSlot() != nullptr;
}

// File reads by relative path go through here, so a path that would leave the data folder fails
// before the disk is touched.
std::string AssetStore::FullPath(const std::string& relative) const {
    if (!StaysInside(relative))
        throw SceneLoadError(relative + ": a data path is relative to the data folder and stays inside it");
    return root + "/" + relative;
}

void AssetStore::RegisterImporter(std::string extension, FileImporterFn fn) {
    // An extension has one importer: registering it again replaces the function and keeps its
    // place in the list.
    for (auto& [ext, f] : Importers())
        if (ext == extension) {
            f = std::move(fn);
            return;
        }
    Importers().emplace_back(std::move(extension), std::move(fn));
}

// The pointer leads into the list and may dangle once RegisterImporter adds another entry, so it
// is for immediate use.
const FileImporterFn* AssetStore::FindImporter(const std::string& relativePath) {
    // Compares the end of the path, with case: for "robot.glb" and ".glb" that is the 4 characters
    // from position 5. The path must be longer than the extension, so a file called just ".glb"
    // does not match.
    for (const auto& [ext, f] : Importers())
        if (relativePath.size() > ext.size() &&
            relativePath.compare(relativePath.size() - ext.size(), ext.size(), ext) == 0)
            return &f;
    return nullptr;
}

// One import yields both a template and the named assets of the file. Later calls return the
// template kept under the path, so the importer runs once per file unless it fails.
GameObject& AssetStore::Import(const std::string& relativePath, const FileImporterFn& importer) {
    if (auto it = templates.find(relativePath); it != templates.end())
        return *it->second;
    ImportedFile file = importer(*this, relativePath);
    if (!file.root)
        throw SceneLoadError(relativePath + ": the importer made no object");
    // Gives each asset the path by which LoadAsset finds it again: Walk in robot.glb becomes
    // "robot.glb#Walk".
    for (auto& [name, asset] : file.assets)
        asset->path = relativePath + "#" + name;
    importedAssets[relativePath] = std::move(file.assets);
    GameObject& t = engine.AddTemplate(std::move(file.root));
    templates[relativePath] = &t;
    return t;
}

// The text lives in one buffer that the next call overwrites. Callers parse it at once and keep
// only the result, which is what lets files be loaded from within the loading of another.
const std::string& AssetStore::ReadFileText(const std::string& relativePath) {
    std::string error;
    if (!ReadRegularFileInto(FullPath(relativePath), fileText, error))
        throw SceneLoadError(relativePath + ": " + error);
    return fileText;
}

// Content added in memory goes before a file of the same name on disk, and the caller gets a copy
// of it.
std::vector<uint8_t> AssetStore::ReadBytes(const std::string& relativePath) {
    if (auto it = virtualBytes.find(relativePath); it != virtualBytes.end())
        return it->second;
    // Not through the kept buffer: binary files (sounds, models) are the largest, and it would keep the
    // largest one's size for good.
    std::string error;
    std::optional<std::string> bytes = ReadRegularFile(FullPath(relativePath), error);
    if (!bytes)
        throw SceneLoadError(relativePath + ": " + error);
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

void AssetStore::AddVirtualBytes(const std::string& relativePath, std::vector<uint8_t> content) {
    virtualBytes[relativePath] = std::move(content);
}

// Replaces earlier content for the path. Templates and assets already cached from it stay as they
// are.
void AssetStore::AddVirtualFile(const std::string& relativePath, nlohmann::json content) {
    virtualFiles[relativePath] = std::move(content);
}

namespace {
// Generic over the parse function, so both kinds of JSON object share one translation of parser
// exceptions into SceneLoadError, the type that callers of the store handle.
template <class Parse>
auto ParseDataFile(const std::string& text, const std::string& relativePath, Parse parse) {
    try {
        return parse(text, relativePath);
    } catch (const nlohmann::json::exception& e) {
        // parse_error, and out_of_range for a number beyond a double's range.
        throw SceneLoadError(relativePath + ": not valid JSON: " + e.what());
    } catch (const JsonTooDeepError& e) {
        throw SceneLoadError(e.what());
    }
}
} // namespace

nlohmann::json AssetStore::ReadJson(const std::string& relativePath) {
    if (auto it = virtualFiles.find(relativePath); it != virtualFiles.end())
        return it->second;
    return ParseDataFile(ReadFileText(relativePath), relativePath, ParseJsonText);
}

nlohmann::ordered_json AssetStore::ReadJsonInFileOrder(const std::string& relativePath) {
    if (auto it = virtualFiles.find(relativePath); it != virtualFiles.end())
        return it->second;
    return ParseDataFile(ReadFileText(relativePath), relativePath, ParseOrderedJsonText);
}

void AssetStore::LoadSceneFile(const std::string& relativePath, Scene& into) {
    // Has to stay alive until the scene is loaded, because the loader's queue points into it.
    nlohmann::json data = ReadJson(relativePath);
    LoadSceneInto(data, relativePath, into);
    DiscardJson(std::move(data));
}

// The scene is not touched until both passes have succeeded. If either throws, the objects made so
// far die with the loader and the scene is as it was.
void AssetStore::LoadSceneInto(const nlohmann::json& data, const std::string& fileName, Scene& into) {
    FileLoader loader(*this, fileName, false);
    if (!data.is_object() || !data.contains("objects"))
        loader.Fail("a scene file is {\"objects\": [...]}");
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "objects") {
            FieldScope scope(loader, it.key());
            loader.Fail("unknown key of a scene file");
        }
    loader.BuildRoots(data["objects"]);
    loader.ApplyFields();
    into.AdoptAll(std::move(loader.roots));
    // Runs after the objects have moved in, as it looks at the scene and not at the loader.
    SceneChecks::Run(into, fileName);
}

GameObject& AssetStore::LoadTemplateFrom(const nlohmann::json& data, const std::string& fileName) {
    return engine.AddTemplate(BuildTemplateTree(data, fileName));
}

// Gives the caller a finished tree that no cache knows of: LoadTemplateFrom and LoadTemplate hand
// it to the engine, NestedCopy puts it straight into another tree.
std::unique_ptr<GameObject> AssetStore::BuildTemplateTree(const nlohmann::json& data,
                                                          const std::string& fileName) {
    FileLoader loader(*this, fileName, true);
    loader.BuildSingle(data);
    loader.ApplyFields();
    return std::move(loader.roots.front());
}

// Reads the data by the rules of a template, with one root and paths relative to it, but moves the
// tree into the scene and keeps no template.
void AssetStore::LoadTemplateInto(const nlohmann::json& data, const std::string& fileName, Scene& into) {
    FileLoader loader(*this, fileName, true);
    loader.BuildSingle(data);
    loader.ApplyFields();
    into.AdoptAll(std::move(loader.roots));
}

// Clears the cell shared with the callbacks of deferred templates. One that runs later finds null
// there and gives no object instead of calling into a store that is gone.
AssetStore::~AssetStore() {
    *self = nullptr;
}

// Joins the templates that are built, those only promised by a handle and those built directly
// into another tree. The set removes duplicates, as a file may be in more than one group, and
// sorts the result.
std::vector<std::string> AssetStore::TemplateFiles() const {
    std::set<std::string> files;
    for (const auto& [file, t] : templates)
        files.insert(file);
    for (const auto& [file, id] : deferredTemplates)
        files.insert(file);
    files.insert(nestedOnce.begin(), nestedOnce.end());
    return {files.begin(), files.end()};
}

// Drops the templates that came from JSON and keeps those of importers, whose named assets stay
// cached too. Handles not yet built are released as well, so the next request for such a file
// starts afresh.
void AssetStore::ForgetDataTemplates() {
    for (auto it = templates.begin(); it != templates.end();) {
        if (FindImporter(it->first)) {
            ++it;
            continue;
        }
        DestroyImmediate(it->second);
        it = templates.erase(it);
    }
    for (const auto& [file, id] : deferredTemplates)
        Object::ReleaseDeferred(id);
    deferredTemplates.clear();
}

// Puts off building a template until its handle is used. A template already built gives its own
// id, and repeated requests before that share one deferred id.
ObjectId AssetStore::TemplateHandle(const std::string& relativePath) {
    if (auto it = templates.find(relativePath); it != templates.end())
        return it->second->Id();
    // A file that references itself while it loads is refused by LoadTemplate, as a nested copy is.
    const bool cycle = std::find(loading.begin(), loading.end(), relativePath) != loading.end();
    if (auto it = deferredTemplates.find(relativePath); it != deferredTemplates.end() && !cycle)
        return it->second;
    std::error_code error;
    // Only a data file known to exist is put off. Imported files, missing files, paths outside the
    // data folder and cycles go to LoadTemplate, so that their errors reach the caller who named
    // them.
    const bool dataFile =
        !cycle && !FindImporter(relativePath) &&
        (virtualFiles.count(relativePath) ||
         (StaysInside(relativePath) && std::filesystem::is_regular_file(FullPath(relativePath), error)));
    if (!dataFile)
        return LoadTemplate(relativePath).Id(); // its error, if any, comes now as it always did
    // Captures the shared cell and the path, not the store itself, because the handle may outlive
    // the store.
    ObjectId id = Object::Deferred([self = self, relativePath]() -> Object* {
        return *self ? (*self)->BuildDeferred(relativePath) : nullptr;
    });
    deferredTemplates[relativePath] = id;
    return id;
}

Object* AssetStore::BuildDeferred(const std::string& relativePath) {
    // The engine's templates hold what is built: with that engine gone there is nothing to build into.
    if (!Engine::HasCurrent() || &Engine::Current() != &engine)
        return nullptr;
    // The file was there when the handle was made but may still be faulty. Whoever uses the handle
    // is not loading anything, so the error is logged and the handle gives null.
    try {
        return &LoadTemplate(relativePath);
    } catch (const SceneLoadError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

GameObject& AssetStore::LoadTemplate(const std::string& relativePath) {
    if (auto it = templates.find(relativePath); it != templates.end())
        return *it->second;
    if (const FileImporterFn* importer = FindImporter(relativePath))
        return Import(relativePath, *importer);
    // Building may load further templates and add them to the map, so the entry is made
    // afterwards. A failure leaves no entry, and the next call tries again.
    GameObject& t = engine.AddTemplate(BuildFromFile(relativePath));
    templates[relativePath] = &t;
    return t;
}

std::unique_ptr<GameObject> AssetStore::BuildFromFile(const std::string& relativePath) {
    // The list holds the files being built at this moment, outermost first. If a.json nests b.json
    // and that nests a.json, the second a.json is found here and refused instead of recursing
    // without end.
    for (const auto& f : loading)
        if (f == relativePath)
            throw SceneLoadError(relativePath + ": the template includes itself");
    loading.push_back(relativePath);
    try {
        nlohmann::json data = ReadJson(relativePath);
        std::unique_ptr<GameObject> tree = BuildTemplateTree(data, relativePath);
        DiscardJson(std::move(data));
        loading.pop_back();
        return tree;
    } catch (...) {
        // Popped on failure too; a name left behind would make each later load of the file look
        // like a cycle.
        loading.pop_back();
        throw;
    }
}

// For a data file nested three times: the first copy is built from the file, the second finds the
// name in nestedOnce, so the file is read again and kept as a template, and the third is cloned
// from that.
std::unique_ptr<GameObject> AssetStore::NestedCopy(const std::string& relativePath) {
    if (auto it = templates.find(relativePath); it != templates.end())
        return CloneTree(*it->second);
    // Most templates are nested once: that copy is built from the file itself, with nothing kept to clone.
    // From the second on, the template is kept and cloned, so that reading the file once serves them all.
    if (FindImporter(relativePath) || !nestedOnce.insert(relativePath).second)
        return CloneTree(LoadTemplate(relativePath));
    try {
        return BuildFromFile(relativePath);
    } catch (...) {
        // Forgets the attempt, so the file is not listed as a template in use and the next try
        // builds directly again.
        nestedOnce.erase(relativePath);
        throw;
    }
}

// Reads fields into a component whose objects exist already. The roots are borrowed for this call,
// only to resolve paths, and templateFile says by which of the two path rules.
void AssetStore::ReadFieldsInto(Component& component, const nlohmann::json& fields,
                                const std::string& fileName,
                                const std::vector<std::unique_ptr<GameObject>>& fileRoots,
                                bool templateFile) {
    FileLoader loader(*this, fileName, templateFile);
    loader.liveRoots = &fileRoots;
    loader.ReadInto(component, fields);
}

GameObject* AssetStore::FindInScene(const std::vector<std::unique_ptr<GameObject>>& roots,
                                    const std::string& path) {
    // "Robot/Arm/Hand" splits at 5 into "Robot" and "Arm/Hand". Without a slash the whole path is
    // the name of a root.
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    // Roots may share a name: if the rest of the path is not found below one, the search goes on
    // to the next.
    for (auto& r : roots)
        if (r->name == first) {
            if (slash == std::string::npos)
                return r.get();
            if (Transform* t = r->transform().Find(path.substr(slash + 1)))
                return &t->gameObject();
        }
    return nullptr;
}

// Compares addresses, so only the root of a kept template is found; copies, children and templates
// built straight into another tree give null. The string belongs to the map entry.
const std::string* AssetStore::TemplateFile(const GameObject& root) const {
    for (const auto& [file, t] : templates)
        if (t == &root)
            return &file;
    return nullptr;
}

std::shared_ptr<Asset> AssetStore::LoadAsset(std::type_index type, const std::string& relativePath) {
    // The kind is part of the key, so one path can be cached separately as two kinds of asset.
    auto key = std::make_pair(relativePath, type);
    if (auto it = assets.find(key); it != assets.end())
        return it->second;
    if (size_t hash = relativePath.find('#'); hash != std::string::npos) {
        std::string file = relativePath.substr(0, hash), name = relativePath.substr(hash + 1);
        const FileImporterFn* importer = FindImporter(file);
        if (!importer)
            throw SceneLoadError(relativePath + ": only imported files (.glb, .gltf) hold named assets");
        // Called for its effect of filling importedAssets; a file imported before returns at once.
        Import(file, *importer);
        // Both name and exact dynamic type must fit, so a mesh and a material called "Body" in one
        // file are told apart, and asking for a base class finds nothing.
        for (const auto& [assetName, asset] : importedAssets[file])
            if (assetName == name && std::type_index(typeid(*asset)) == type) {
                assets[key] = asset;
                return asset;
            }
        throw SceneLoadError(fmt::format("{}: no asset named '{}' of the kind asked for", file, name));
    }
    const AssetLoaderFn* loader = AssetLoaders::Find(type);
    if (!loader)
        throw SceneLoadError(relativePath + ": no loader for this kind of asset");
    // Serves the loader for messages and nested references. It has no objects of its own, so
    // {"asset": file} can be resolved here but a plain object path cannot.
    FileLoader ctx(*this, relativePath, true);
    nlohmann::json data = ReadJson(relativePath);
    auto asset = (*loader)(data, ctx);
    DiscardJson(std::move(data));
    if (!asset)
        throw SceneLoadError(relativePath + ": the asset was refused by its loader");
    // Path and cache entry are set only once the loader has succeeded, so a failed load is tried
    // anew next time. The cache shares ownership and keeps the asset alive when its last user lets
    // go.
    asset->path = relativePath;
    assets[key] = asset;
    return asset;
}

} // namespace ec
