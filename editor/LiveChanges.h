#pragma once
// LiveChanges: what code run on the edited scene (an operation called from the inspector) changed in it,
// written into the scene's document so that saving keeps it. Made before the code runs, it notes every
// live object of the scene with its own keys and its components' fields as the file writes them; WriteInto
// compares the scene with that note and brings the document to it: keys and fields that changed, objects
// and components the code added (described whole, each component by the fields that differ from a new
// one's), components switched on or off, and objects and components it removed.

#include "SceneDocument.h"
#include "SceneFieldWriter.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ec {

class LiveChanges {
public:
    LiveChanges(Scene& scene, SceneFieldWriter& writer);

    // Brings `doc`, which describes the scene as it was noted, to the scene as it is; false when nothing
    // changed. Throws EditError for a change the file cannot take (an object moved to another parent, a
    // component of a template removed from its copy, an object added or removed inside a template copy)
    // and SceneWriteError for a value the file cannot name.
    bool WriteInto(SceneDocument& doc) const;

private:
    struct ComponentState {
        Ref<Component> component;
        std::string type;
        size_t index; // on its object
        bool enabled;
        nlohmann::ordered_json fields;
    };
    struct ObjectState {
        Ref<GameObject> object;
        Ref<GameObject> parent;
        ObjectPath path;
        nlohmann::ordered_json keys;
        std::vector<ComponentState> components; // the transform's fields are among the keys
    };

    Scene& scene;
    SceneFieldWriter& writer;
    std::vector<ObjectState> objects; // in the order of the tree

    // The component's fields, or null when the file cannot name one of them.
    nlohmann::ordered_json WrittenOrNull(const Component& c) const;
    nlohmann::ordered_json KeysOf(const GameObject& go) const;
    nlohmann::ordered_json Describe(const GameObject& go) const;
    nlohmann::ordered_json DescribeComponent(const Component& c) const;
};

} // namespace ec
