/*
 * Maps positions in the live object tree to places in the scene's JSON, and hands out the JSON
 * nodes that edits write to. Locate is the centre: it follows an ObjectPath through the document
 * and through the templates its nodes name, and the editing methods choose from its DocPlace
 * between the object's own node and the copy's "overrides". On a template copy the template's
 * children and components come first and those listed in the file follow, so live indices are
 * shifted by the template's counts. The same file also lays out the JSON as text for saving.
 */
#include "SceneDocument.h"

#include "AssetStore.h"

#include <fmt/format.h>

namespace ec {

using json = nlohmann::ordered_json;
using Pointer = json::json_pointer;

namespace {
// The value on one line, with a space after each comma and colon.
std::string OneLine(const json& v) {
    // Empty objects and arrays skip both branches and are written by dump() as {} or [].
    if (v.is_object() && !v.empty()) {
        std::string out = "{";
        for (auto it = v.begin(); it != v.end(); ++it)
            out += (it == v.begin() ? "" : ", ") + json(it.key()).dump() + ": " + OneLine(it.value());
        return out + "}";
    }
    if (v.is_array() && !v.empty()) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i)
            out += (i ? ", " : "") + OneLine(v[i]);
        return out + "]";
    }
    return v.dump();
}

void Write(const json& v, size_t indent, std::string& out) {
    constexpr size_t kWidth = 108; // with the indent, not counting the key before the value
    std::string one = OneLine(v);
    // Scalars and empty containers have nothing to break, so they stay on one line at any width.
    // With an indent of 4, a list of 104 characters still fits and one of 105 is split, one
    // element to a line.
    if (one.size() + indent <= kWidth || !v.is_structured() || v.empty()) {
        out += one;
        return;
    }
    const std::string pad(indent + 2, ' ');
    out += v.is_object() ? "{\n" : "[\n";
    size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        out += (i ? ",\n" : "") + pad;
        if (v.is_object())
            out += json(it.key()).dump() + ": ";
        Write(it.value(), indent + 2, out);
    }
    out += "\n" + std::string(indent, ' ') + (v.is_object() ? "}" : "]");
}
} // namespace

std::string SceneFileText(const json& data) {
    std::string out;
    Write(data, 0, out);
    return out + "\n";
}

ObjectPath PathOfObject(const GameObject& go) {
    ObjectPath path;
    // Climbs from the object to its root and puts each position in front, so the finished path
    // reads from the top down: the first child of the third root adds 0, then 2 before it, giving
    // {2, 0}.
    for (const GameObject* g = &go; g; g = g->Parent()) {
        const auto& siblings = g->Parent() ? g->Parent()->Children() : g->GetScene()->Roots();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == g)
                path.insert(path.begin(), i);
    }
    return path;
}

GameObject* ObjectAt(Scene& scene, const ObjectPath& path) {
    GameObject* go = nullptr;
    for (size_t i = 0; i < path.size(); ++i) {
        // The first position indexes the scene's roots, while go is still null; each later one
        // indexes the children of the object just found. An empty path leaves go null.
        const auto& list = i == 0 ? scene.Roots() : go->Children();
        if (path[i] >= list.size())
            return nullptr;
        go = list[path[i]].get();
    }
    return go;
}

const GameObject* SceneDocument::TemplateOf(const json& node) const {
    if (!node.is_object() || !node.contains("template") || !node["template"].is_string())
        return nullptr;
    return &store.LoadTemplate(node["template"].get<std::string>());
}

size_t SceneDocument::LiveChildIndex(const Pointer& node, size_t listed) const {
    const GameObject* t = TemplateOf(data.at(node));
    // On a copy whose template has 3 children, the child listed at 1 is the live child 4.
    return (t ? t->Children().size() : 0) + listed;
}

DocPlace SceneDocument::Locate(const ObjectPath& path) const {
    auto lost = [&] {
        return EditError("the object is not in the scene file");
    };
    DocPlace place;
    // A template file is itself the object at {0}, so place.node stays the empty pointer, which
    // names the whole document.
    if (isTemplate) {
        if (path.empty() || path[0] != 0)
            throw lost();
    } else {
        if (path.empty() || !data.contains("objects") || path[0] >= data["objects"].size())
            throw lost();
        place.node = Pointer("/objects") / path[0];
    }
    place.templateObject = TemplateOf(data.at(place.node));
    for (size_t i = 1; i < path.size(); ++i) {
        size_t k = path[i];
        if (place.inTemplate) {
            const auto& children = place.templateObject->Children();
            if (k >= children.size())
                throw lost();
            const GameObject* child = children[k].get();
            // An override finds its object by name: the first of several same-named siblings is the one.
            for (size_t s = 0; s < k; ++s)
                if (children[s]->name == child->name)
                    throw EditError(
                        fmt::format("'{}' shares its name with an earlier object of its template, so "
                                    "the scene file cannot name it; edit the template itself",
                                    child->name));
            place.pathInCopy += (place.pathInCopy.empty() ? "" : "/") + child->name;
            place.templateObject = child;
            continue;
        }
        const json& node = data.at(place.node);
        // On a copy, positions below the template's child count belong to the template and the
        // rest to the node's own "children". With 3 template children, position 1 leads into the
        // template and position 4 becomes "children" entry 1.
        if (const GameObject* t = TemplateOf(node)) {
            if (k < t->Children().size()) {
                place.inTemplate = true;
                place.templateObject = t;
                // The loop's ++i undoes this, and since inTemplate is now set, the next turn takes
                // the branch above, which records the child's name in pathInCopy. Once inside a
                // copy, the walk never returns to the document's nodes.
                --i; // the same position again, now inside the copy
                continue;
            }
            k -= t->Children().size();
        }
        if (!node.contains("children") || k >= node["children"].size())
            throw lost();
        place.node = place.node / "children" / k;
        place.templateObject = TemplateOf(data.at(place.node));
    }
    return place;
}

json& SceneDocument::ObjectKeys(const ObjectPath& object) {
    DocPlace place = Locate(object);
    json& node = data.at(place.node);
    if (!place.inTemplate)
        return node;
    // operator[] creates the missing entries. The key is the path of names Locate joined with
    // slashes, such as "Arm/Hand", so an override follows names and not positions.
    return node["overrides"][place.pathInCopy];
}

void SceneDocument::RemoveComponent(const ObjectPath& object, size_t componentIndex) {
    DocPlace place = Locate(object);
    // An object without a template still has one component the file does not list as added, its
    // transform, hence 1.
    const size_t fromTemplate = place.templateObject ? place.templateObject->Components().size() : 1;
    if (componentIndex < fromTemplate)
        throw EditError("the component comes from the object's template, whose copy cannot remove it; edit "
                        "the template itself");
    json& list = AddedComponents(object);
    size_t wanted = componentIndex - fromTemplate;
    // The order of the tests matters: wanted is lowered only for entries that count, so
    // "Transform" entries are passed over. For component 3 of an object without a template, wanted
    // starts at 2 and the third counted entry is erased.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].is_object() && list[i].value("component", "") != "Transform" && wanted-- == 0) {
            list.erase(i);
            return;
        }
    throw EditError("the component is not in the scene file");
}

json& SceneDocument::AddedComponents(const ObjectPath& object) {
    DocPlace place = Locate(object);
    json& list = place.inTemplate ? data.at(place.node)["overrides"][place.pathInCopy]["addComponents"]
                                  : data.at(place.node)["components"];
    // A list just made by operator[] is null; it has to become an array before a caller can append
    // to it or measure it.
    if (!list.is_array())
        list = json::array();
    return list;
}

json& SceneDocument::ComponentFields(const ObjectPath& object, const GameObject& go, size_t componentIndex) {
    DocPlace place = Locate(object);
    const Component& c = *go.Components().at(componentIndex);
    const std::string type = c.GetTypeInfo().name;
    json& node = data.at(place.node);
    if (componentIndex == 0) {
        // The transform's fields are the object's own keys, unless the file lists a "Transform" entry.
        if (!place.inTemplate && node.contains("components"))
            for (json& entry : node["components"])
                if (entry.is_object() && entry.value("component", "") == "Transform")
                    return entry;
        return ObjectKeys(object);
    }
    // Components of the template come first on a copy; those are changed through "overrides".
    const GameObject* t = place.templateObject;
    size_t fromTemplate = t ? t->Components().size() : 1;
    if (componentIndex < fromTemplate) {
        // Overrides are keyed by type name, so each type has one place per object. The component
        // must therefore be the one GetComponent finds for its type, or the edit would land on
        // another.
        if (go.GetComponent(c.GetTypeInfo()) != &c)
            throw EditError(fmt::format("the scene file can only change the first {} of a template's object; "
                                        "edit the template itself",
                                        type));
        return node["overrides"][place.inTemplate ? place.pathInCopy : std::string()]["components"][type];
    }
    // Components the file adds, in their order ("Transform" entries only carry the transform's fields).
    json& list = place.inTemplate ? node["overrides"][place.pathInCopy]["addComponents"] : node["components"];
    // Counted as in RemoveComponent: skip what the template (or the transform) supplies, then take
    // the entry at the remaining position.
    size_t wanted = componentIndex - fromTemplate;
    if (list.is_array())
        for (json& entry : list)
            if (entry.is_object() && entry.value("component", "") != "Transform" && wanted-- == 0)
                return entry;
    throw EditError("the component is not in the scene file");
}

std::pair<Pointer, size_t> SceneDocument::Slot(const ObjectPath& object) const {
    DocPlace place = Locate(object);
    if (place.inTemplate)
        throw EditError("the object belongs to a template copy; edit the template itself");
    // The empty pointer has no parent list and no last token, so this must be ruled out before the
    // pointer is split.
    if (place.node.empty())
        throw EditError("a template file's top object can be neither removed nor moved");
    // The last token is the position in the list: "/objects/2/children/1" gives the list
    // "/objects/2/children" and 1.
    return {place.node.parent_pointer(), std::stoul(place.node.back())};
}

Pointer SceneDocument::ChildList(const ObjectPath* parent) {
    if (!parent && isTemplate)
        throw EditError("a template file has one top object; add objects below it");
    if (!parent)
        return Pointer("/objects");
    DocPlace place = Locate(*parent);
    if (place.inTemplate)
        throw EditError("the object belongs to a template copy; edit the template itself");
    json& node = data.at(place.node);
    if (!node.contains("children"))
        node["children"] = json::array();
    return place.node / "children";
}

} // namespace ec
