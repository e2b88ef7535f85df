#include "LiveChanges.h"

#include "FieldIO.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>
#include <set>

namespace ec {

using ojson = nlohmann::ordered_json;

namespace {
bool IsTransformKey(const std::string& key) {
    return key == "position" || key == "rotation" || key == "scale";
}

bool InFile(const SceneDocument& doc, const ObjectPath& path) {
    try {
        doc.Locate(path);
        return true;
    } catch (const EditError&) {
        return false;
    }
}
} // namespace

LiveChanges::LiveChanges(Scene& s, SceneFieldWriter& w) : scene(s), writer(w) {
    scene.ForEachObject([&](GameObject& go) {
        ObjectState state{&go, go.Parent(), PathOfObject(go), KeysOf(go), {}};
        for (size_t i = 1; i < go.Components().size(); ++i) {
            Component& c = *go.Components()[i];
            state.components.push_back({&c, c.GetTypeInfo().name, i, c.IsEnabledFlag(), WrittenOrNull(c)});
        }
        objects.push_back(std::move(state));
    });
}

ojson LiveChanges::WrittenOrNull(const Component& c) const {
    try {
        return writer.Write(c);
    } catch (const SceneWriteError&) {
        return nullptr; // what the file cannot name cannot be compared either; it is left as the file has it
    }
}

ojson LiveChanges::KeysOf(const GameObject& go) const {
    const Transform& t = go.transform();
    ojson keys = {{"name", go.name}, {"active", go.ActiveSelf()}, {"tag", go.tag}, {"layer", go.Layer()}};
    keys["position"] = FieldIO<Vector3>::Write(t.LocalPosition(), writer);
    keys["rotation"] = FieldIO<Quaternion>::Write(t.LocalRotation(), writer);
    keys["scale"] = FieldIO<Vector3>::Write(t.LocalScale(), writer);
    return keys;
}

ojson LiveChanges::DescribeComponent(const Component& c) const {
    const TypeInfo& type = c.GetTypeInfo();
    ojson desc = {{"component", type.name}};
    if (!c.IsEnabledFlag())
        desc["enabled"] = false;
    const ojson fields = writer.Write(c);
    const ojson defaults = type.create ? writer.Write(*type.create()) : ojson::object();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (!defaults.contains(it.key()) || defaults[it.key()] != it.value())
            desc[it.key()] = it.value();
    return desc;
}

ojson LiveChanges::Describe(const GameObject& go) const {
    // The keys a new object has by default are left out, as a hand-written file leaves them.
    const ojson keys = KeysOf(go);
    const ojson plain = {{"active", true},        {"tag", "Untagged"},     {"layer", 0},
                         {"position", {0, 0, 0}}, {"rotation", {0, 0, 0}}, {"scale", {1, 1, 1}}};
    ojson desc = {{"name", go.name}};
    for (auto it = plain.begin(); it != plain.end(); ++it)
        if (keys[it.key()] != it.value())
            desc[it.key()] = keys[it.key()];
    for (size_t i = 1; i < go.Components().size(); ++i)
        desc["components"].push_back(DescribeComponent(*go.Components()[i]));
    for (const auto& child : go.Children())
        desc["children"].push_back(Describe(*child));
    return desc;
}

bool LiveChanges::WriteInto(SceneDocument& doc) const {
    bool changed = false;
    std::set<const GameObject*> seen;                      // every object noted that lives on
    std::map<const GameObject*, const ObjectState*> noted; // those of them the file describes
    std::vector<ObjectPath> removed;
    for (const ObjectState& state : objects) {
        GameObject* go = state.object.Get();
        if (!go) {
            // Only the top of a removed branch is removed from the file.
            if ((state.path.size() == 1 || state.parent) && InFile(doc, state.path)) {
                removed.push_back(state.path);
                changed = true;
            }
            continue;
        }
        seen.insert(go);
        if (!InFile(doc, state.path))
            continue; // made by the scene's own code as it loaded: it is not the file's to keep
        noted[go] = &state;
        if (go->Parent() != state.parent.Get())
            throw EditError(fmt::format("'{}' was moved to another parent; the editor keeps objects that an "
                                        "operation adds, changes or removes, not ones it moves",
                                        go->Path()));
        const ojson keys = KeysOf(*go);
        for (auto it = keys.begin(); it != keys.end(); ++it)
            if (state.keys[it.key()] != it.value()) {
                // The transform's keys go where the file keeps them (a "Transform" entry, when it has one).
                ojson& place = IsTransformKey(it.key()) ? doc.ComponentFields(state.path, *go, 0)
                                                        : doc.ObjectKeys(state.path);
                place[it.key()] = it.value();
                changed = true;
            }
        // Removed components first, later ones first: the document then describes the live object's list.
        for (auto it = state.components.rbegin(); it != state.components.rend(); ++it)
            if (!it->component) {
                try {
                    doc.RemoveComponent(state.path, it->index);
                } catch (const EditError& e) {
                    throw EditError(
                        fmt::format("{} was removed from '{}': {}", it->type, go->Path(), e.what()));
                }
                changed = true;
            }
        const auto& list = go->Components();
        for (const ComponentState& before : state.components) {
            Component* c = before.component.Get();
            if (!c)
                continue;
            const size_t index = static_cast<size_t>(
                std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }) -
                list.begin());
            if (before.fields.is_null() && WrittenOrNull(*c).is_null())
                continue;
            ojson fields = writer.Write(*c);
            fields["enabled"] = c->IsEnabledFlag();
            ojson was = before.fields.is_null() ? ojson::object() : before.fields;
            was["enabled"] = before.enabled;
            for (auto f = fields.begin(); f != fields.end(); ++f)
                if (was[f.key()] != f.value()) {
                    doc.ComponentFields(state.path, *go, index)[f.key()] = f.value();
                    changed = true;
                }
        }
        // Components added go after the ones the file has, as they do on the live object.
        for (size_t i = 1; i < go->Components().size(); ++i) {
            const Component* c = go->Components()[i].get();
            bool known = std::any_of(state.components.begin(), state.components.end(),
                                     [&](const ComponentState& s) { return s.component.Get() == c; });
            if (!known) {
                doc.AddedComponents(state.path).push_back(DescribeComponent(*c));
                changed = true;
            }
        }
    }
    // Objects added: each branch at its top, after the children its parent has in the file.
    scene.ForEachObject([&](GameObject& go) {
        if (seen.count(&go))
            return;
        GameObject* parent = go.Parent();
        if (parent && !noted.count(parent))
            return; // inside a branch that is added whole, or under an object the file does not have
        const ObjectPath* parentPath = parent ? &noted[parent]->path : nullptr;
        doc.Data()[doc.ChildList(parentPath)].push_back(Describe(go));
        changed = true;
    });
    // Removals last, later and deeper places first, so that the places still to remove stay where they were.
    std::sort(removed.begin(), removed.end(), std::greater<>());
    for (const ObjectPath& path : removed) {
        auto [list, index] = doc.Slot(path);
        doc.Data()[list].erase(index);
    }
    return changed;
}

} // namespace ec
