#pragma once
// SceneFieldWriter: writes live components' fields as the scene data of one file, the inverse of what the
// loader reads from it. Objects of the file are named by their path from its top (in a template file, from
// below its root, "" being the root); objects of a loaded template as {"asset": file, "path": ...}; assets
// by their file or the inline description they were made from. A value the file cannot name (an object of
// another scene, a later one of same-named siblings, an asset made by code) throws SceneWriteError naming
// file, component type and field.

#include "AssetStore.h"
#include "WriteContext.h"

#include <nlohmann/json.hpp>
#include <string>

namespace ec {

class SceneFieldWriter final : public WriteContext {
public:
    // For a scene file: its objects are those of `scene` (none when null).
    SceneFieldWriter(AssetStore& store, std::string fileName, const Scene* scene);
    // For a template file: its objects are `root` and those below it.
    SceneFieldWriter(AssetStore& store, std::string fileName, const GameObject& root);

    // {"field": value, ...} for every reflected field of the component.
    nlohmann::ordered_json Write(const Component& component);

    nlohmann::ordered_json ObjectReference(const GameObject* go) override;
    nlohmann::ordered_json AssetReference(const Asset& asset) override;
    [[noreturn]] void Fail(const std::string& what) override;

private:
    AssetStore& store;
    std::string file;
    const Scene* scene = nullptr;
    const GameObject* root = nullptr;
    const Component* current = nullptr;
};

} // namespace ec
