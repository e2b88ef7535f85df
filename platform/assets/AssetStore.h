#pragma once
// AssetStore: reads the game's data files under the assets folder: scenes, templates (prefabs, level
// templates) and assets of the types that registered a loader (materials, clips, controllers, sprites).
// Templates are kept by the engine as inert trees, read once, except that the first copy of a template
// file nested in another ({"template": ...}) is built from the file in place; assets are shared.
//
// Scene file:     {"objects": [object, ...]}
// Template file:  object
// object:         {"name": "Cart", "active": true, "layer": 0 | "Default", "tag": "Player",
//                  "position": [x, y, z], "rotation": [ex, ey, ez] | [x, y, z, w], "scale": [x, y, z],
//                  "components": [{"component": "Rigidbody", "enabled": true, "mass": 2, ...}],
//                  "children": [object, ...]}
//                 or a copy of a template with changes:
//                 {"template": "carts/Cart.json", "name": ..., "position": ...,
//                  "overrides": {"Body/Wheel": {"active": false, "components": {"MeshRenderer": {...}}}},
//                  "components": [...added...], "children": [...added...]}
// References to objects are paths from the top of the file: in a scene the first name is a root object;
// in a template the path starts below the template's root ("" is the root itself). A reference to a
// template is {"asset": "file.json"}; when it names the whole template of a data file held by a
// Ref<GameObject>, the template is read and built when the handle is first resolved, so a catalogue of
// templates costs only those it uses (a file that is missing still fails the load; an error inside the file
// is logged, naming it, at that first use, and the handle stays empty). An asset field takes a file path or
// an inline JSON description. Any error fails the whole load with a SceneLoadError naming the file, the
// object path and the field.
//
// Files of a kind with a registered importer (".glb", ".gltf") are not JSON scene data: the importer turns
// the file into a template tree and named assets (meshes, materials, clips). A template reference names the
// file ("characters/Runner.glb"); an asset field names one of its assets after a '#'
// ("characters/Runner.glb#Walk"). Importers read the file and what it references through ReadBytes, so
// they share the store's folder and its checks.
//
// Data paths (a scene, a template, an asset file) are relative to the data folder and stay inside it: an
// absolute path or one whose ".." climbs out of the folder is refused, and so is anything that is not a
// regular file or that is larger than maxDataFileBytes (DataFile.h), before a byte of it is read.

#include "Engine.h"
#include "FieldIO.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace ec {

class AssetStore;

// What an importer makes of one file: the template tree and its named assets.
struct ImportedFile {
    std::unique_ptr<GameObject> root;
    std::vector<std::pair<std::string, std::shared_ptr<Asset>>> assets;
};
// Throws SceneLoadError naming the file and what is wrong with it.
using FileImporterFn = std::function<ImportedFile(AssetStore& store, const std::string& relativePath)>;

class AssetStore {
public:
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // Registers the importer of files ending in `extension` (".glb"), for every store of the process.
    static void RegisterImporter(std::string extension, FileImporterFn fn);

    // Makes a store for this engine (replacing any earlier one) and sets the engine's scene loader.
    static AssetStore& Install(Engine& engine, std::string rootDir);
    static AssetStore& Get();
    static bool Installed();

    const std::string& Root() const { return root; }
    // The file of a data path; throws SceneLoadError for a path that leaves the data folder.
    std::string FullPath(const std::string& relative) const;

    // Reads and parses a data file; a missing file or bad JSON throws SceneLoadError naming it.
    nlohmann::json ReadJson(const std::string& relativePath);
    // The same with each object's keys in the order of the file (of a file served from memory: sorted).
    nlohmann::ordered_json ReadJsonInFileOrder(const std::string& relativePath);
    // Reads a whole file as bytes; a missing file throws SceneLoadError naming it.
    std::vector<uint8_t> ReadBytes(const std::string& relativePath);
    // Serves a file from memory instead of the disk (tests, generated content).
    void AddVirtualFile(const std::string& relativePath, nlohmann::json content);
    void AddVirtualBytes(const std::string& relativePath, std::vector<uint8_t> content);

    void LoadSceneFile(const std::string& relativePath, Scene& into);
    void LoadSceneInto(const nlohmann::json& data, const std::string& fileName, Scene& into);
    GameObject& LoadTemplate(const std::string& relativePath);
    // A handle to a template file's root that loads it at its first resolution (LoadTemplate at once for
    // an imported file or a path that is not a regular file, so that its error comes now).
    ObjectId TemplateHandle(const std::string& relativePath);
    GameObject& LoadTemplateFrom(const nlohmann::json& data, const std::string& fileName);
    // Builds a template file's object as the one root of a scene (the editor's view of a template): its
    // paths name objects below that root, as in the file.
    void LoadTemplateInto(const nlohmann::json& data, const std::string& fileName, Scene& into);
    // The files of the templates loaded or referenced so far (scene and template files, imported files),
    // sorted.
    std::vector<std::string> TemplateFiles() const;
    // Drops the templates read from scene data files, so that the next use reads their files again (after
    // one was saved: a template that nests it holds a copy of the old one). Imported files stay.
    void ForgetDataTemplates();
    // Reads field values into a live component of objects built from a file, as that file's loader would:
    // paths name `fileRoots` (a scene's roots; for a template file, its one root). Throws SceneLoadError
    // naming file, object and field; the fields read before the failing one keep their new values.
    void ReadFieldsInto(Component& component, const nlohmann::json& fields, const std::string& fileName,
                        const std::vector<std::unique_ptr<GameObject>>& fileRoots, bool templateFile = false);
    // The object a scene file's path names among its top objects: the first of the path's first name
    // that has the rest of it; null when none does.
    static GameObject* FindInScene(const std::vector<std::unique_ptr<GameObject>>& roots,
                                   const std::string& path);
    // The file a loaded template came from, or null for an object that is not a template's root.
    const std::string* TemplateFile(const GameObject& root) const;

    std::shared_ptr<Asset> LoadAsset(std::type_index type, const std::string& relativePath);
    template <class T>
    std::shared_ptr<T> Load(const std::string& relativePath) {
        return std::dynamic_pointer_cast<T>(LoadAsset(typeid(T), relativePath));
    }

private:
    AssetStore(Engine& e, std::string rootDir) : engine(e), root(std::move(rootDir)) {}
    // The template behind a handle of TemplateHandle, at its first resolution; null when it fails (logged).
    Object* BuildDeferred(const std::string& relativePath);
    // The bytes of a data file on the disk, with the checks of a data path; valid until the next read.
    const std::string& ReadFileText(const std::string& relativePath);
    // A template data file's tree, built and read but kept nowhere; refuses a file that includes itself.
    std::unique_ptr<GameObject> BuildFromFile(const std::string& relativePath);
    std::unique_ptr<GameObject> BuildTemplateTree(const nlohmann::json& data, const std::string& fileName);
    // A copy of a template for a file that nests it ({"template": file}).
    std::unique_ptr<GameObject> NestedCopy(const std::string& relativePath);

    Engine& engine;
    std::string root;
    std::map<std::string, nlohmann::json> virtualFiles;
    std::map<std::string, std::vector<uint8_t>> virtualBytes;
    std::map<std::string, std::vector<std::pair<std::string, std::shared_ptr<Asset>>>> importedAssets;
    std::map<std::string, GameObject*> templates;
    std::map<std::string, ObjectId> deferredTemplates; // handles of TemplateHandle, by file
    std::set<std::string> nestedOnce; // template files whose first nested copy was built from the file
    // This store while it lives: a handle may outlast the store (tests, a store installed anew), and then
    // resolves to null.
    std::shared_ptr<AssetStore*> self = std::make_shared<AssetStore*>(this);
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> assets;
    std::vector<std::string> loading; // files being loaded, to refuse cycles
    std::string fileText;             // the last file read, its storage kept for the next

    static const FileImporterFn* FindImporter(const std::string& relativePath);
    // Imports a file of an importer's kind once: its template and its assets.
    GameObject& Import(const std::string& relativePath, const FileImporterFn& importer);

    friend class FileLoader;
};

} // namespace ec
