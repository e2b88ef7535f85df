#pragma once
// What a field reader needs from the scene loader: resolving object references and asset references, and
// reporting an error with the file, object path and field it happened in.

#include "Object.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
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

// One step of the field path a message names: a field's name or a list's index. The path is only made
// into text when a message is made, so entering a field costs no string.
struct FieldStep {
    std::string_view name; // text that outlives the step: a literal, a key of the data being read
    size_t index = 0;
    bool isIndex = false;
};
using FieldPath = std::vector<FieldStep>;

// The field path as messages write it: "list[2].count".
std::string FieldPathText(const FieldPath& path);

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

    FieldPath fieldPath;
};

// Keeps the field path for error messages while one field is read (or written: WriteContext.h).
class FieldScope {
public:
    // A name that outlives the scope: a literal, or a key of the JSON being read or written.
    FieldScope(FieldPath& p, const char* name) : path(p) { path.push_back({name}); }
    FieldScope(FieldPath& p, const std::string& name) : path(p) { path.push_back({name}); }
    // A name made for the scope, kept by it.
    FieldScope(FieldPath& p, std::string&& name) : path(p), owned(std::move(name)) {
        path.push_back({owned});
    }
    // The element at `index` of the list being read or written.
    FieldScope(FieldPath& p, size_t index) : path(p) { path.push_back({{}, index, true}); }
    template <class Step>
    FieldScope(LoadContext& c, Step&& step) : FieldScope(c.fieldPath, std::forward<Step>(step)) {}
    ~FieldScope() { path.pop_back(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    FieldPath& path;
    std::string owned;
};

inline std::string FieldPathText(const FieldPath& path) {
    std::string out;
    for (const FieldStep& step : path) {
        if (step.isIndex) {
            out += '[';
            out += std::to_string(step.index);
            out += ']';
            continue;
        }
        if (!out.empty())
            out += '.';
        out += step.name;
    }
    return out;
}

} // namespace ec
