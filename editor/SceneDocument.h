#pragma once
// SceneDocument: the JSON of one scene file, kept beside the live scene built from it, and the places in
// it that describe a live object. An object the file describes itself has its own node; an object that
// came from a template copy is described by the copy's "overrides", keyed by its path below the copy.
// Edits change the document; the editor builds the scene again from it, so the saved file and the live
// scene never disagree, and template copies stay copies in the file. The document keeps the file's key
// order (keys added by edits go last), so saving an unchanged file writes its keys as they were.

#include "Engine.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace ec {

class AssetStore;

// An edit the document cannot take; nothing was changed.
class EditError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Child positions from the scene's top level: {2, 0} is the first child of the third root.
using ObjectPath = std::vector<size_t>;

ObjectPath PathOfObject(const GameObject& go);
// The text of a scene or template file holding this JSON, as the editor saves it: two spaces of indent,
// and a list or object on one line where it fits (as the content scripts write the data files).
std::string SceneFileText(const nlohmann::ordered_json& data);
// The live object at a path of the active scene, or null.
GameObject* ObjectAt(Scene& scene, const ObjectPath& path);

struct DocPlace {
    nlohmann::json::json_pointer node;          // the object's own description
    bool inTemplate = false;                    // else: it lies inside the template copy at `node`
    std::string pathInCopy;                     // its path below that copy's root
    const GameObject* templateObject = nullptr; // the template object it mirrors (or the copy's template)
};

class SceneDocument {
public:
    // A scene file holds {"objects": [...]}; a template file (isTemplate) is one object, which stands at
    // path {0}.
    SceneDocument(AssetStore& store, nlohmann::ordered_json data, bool isTemplate = false)
        : store(store), data(std::move(data)), isTemplate(isTemplate) {}
    SceneDocument Copy() const { return SceneDocument(store, data, isTemplate); }
    bool IsTemplate() const { return isTemplate; }

    const nlohmann::ordered_json& Data() const { return data; }
    nlohmann::ordered_json& Data() { return data; }

    // Throws EditError when the path leaves the document.
    DocPlace Locate(const ObjectPath& path) const;
    // The JSON object that holds this component's field values, made when missing. Throws EditError when
    // the scene format has no place for it (a second component of one type inside a template copy).
    nlohmann::ordered_json& ComponentFields(const ObjectPath& object, const GameObject& go,
                                            size_t componentIndex);
    // Removes the description of the object's component `componentIndex` (its place on the live object as
    // the document describes it). Throws EditError for a component that comes from a template.
    void RemoveComponent(const ObjectPath& object, size_t componentIndex);
    // The list that components added to the object go to: its "components", or for an object inside a
    // template copy the copy's "addComponents" override; made when missing.
    nlohmann::ordered_json& AddedComponents(const ObjectPath& object);
    // The JSON object that holds the object's own keys (name, active, position, ...), made when missing.
    nlohmann::ordered_json& ObjectKeys(const ObjectPath& object);
    // The list of descriptions an object of the file sits in, and its position there. Throws EditError
    // for an object inside a template copy, and for a template file's top object.
    std::pair<nlohmann::json::json_pointer, size_t> Slot(const ObjectPath& object) const;
    // Where children added to this object (or, for null, top-level objects) are listed; made when missing.
    // A template file has no place for a second top-level object (EditError).
    nlohmann::json::json_pointer ChildList(const ObjectPath* parent);
    // The live position of the n-th child listed in a description (after the children of its template).
    size_t LiveChildIndex(const nlohmann::json::json_pointer& node, size_t listed) const;

private:
    AssetStore& store;
    nlohmann::ordered_json data;
    bool isTemplate;

    const GameObject* TemplateOf(const nlohmann::ordered_json& node) const;
};

} // namespace ec
