#pragma once
// What a field reader needs from the scene loader: resolving object references and asset references, and
// reporting an error with the file, object path and field it happened in.

#include "Object.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace ec {

class Asset;
class GameObject;

// A scene or template file that cannot be loaded; the message names file, object and field.
class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoadContext {
public:
    virtual ~LoadContext() = default;
    // A reference value: a path string inside the current file, or {"asset": "file.json"} for a template.
    // Returns null for JSON null; fails for anything that does not resolve.
    virtual GameObject* ResolveObject(const nlohmann::json& value) = 0;
    // For a reference to a whole template ({"asset": "file.json"}), a handle that builds the template when
    // it is first resolved; an empty id where the reference is to be resolved now (ResolveObject).
    virtual ObjectId TemplateHandle(const nlohmann::json&) { return {}; }
    // An asset value: a path string of an asset file, or an inline JSON object.
    virtual std::shared_ptr<Asset> LoadAsset(std::type_index type, const nlohmann::json& value) = 0;
    // Throws SceneLoadError naming file, object and the field path below.
    [[noreturn]] virtual void Fail(const std::string& what) = 0;

    std::vector<std::string> fieldPath;
};

// Keeps the field path for error messages while one field is read (or written: WriteContext.h).
class FieldScope {
public:
    FieldScope(std::vector<std::string>& fieldPath, std::string name) : path(fieldPath) {
        path.push_back(std::move(name));
    }
    FieldScope(LoadContext& c, std::string name) : FieldScope(c.fieldPath, std::move(name)) {}
    ~FieldScope() { path.pop_back(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    std::vector<std::string>& path;
};

} // namespace ec
