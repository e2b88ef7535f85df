/*
 * Keeps an open scene or template file as a JSON document and the live scene built from it in
 * step. An edit is made on a copy of the document, then goes one of two ways: Commit swaps the
 * copy in and rebuilds the whole scene, while ApplyInPlace changes the live component first and
 * swaps the copy in after. Both put the former document on the undo stack and empty the redo
 * stack. Since a rebuild replaces the live objects, the selection and a waiting handle pick are
 * kept as paths and looked up again when needed. Play and Stop rebuild from the same document, so
 * what the game does to its objects is dropped when it stops.
 */
#include "EditorModel.h"

#include "AssetStore.h"
#include "LiveChanges.h"
#include "SceneFieldWriter.h"

#include <cstdio>
#include <fmt/format.h>
#include <fstream>

namespace ec {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;
using Pointer = json::json_pointer;

// Gives an empty FieldRef when the name is not a top-level field. The address and handle point
// into the live component, so they must not be kept across a rebuild.
FieldRef FindField(Component& component, std::string_view name) {
    // The walk reports nested fields too, right after the field that holds them; the top-level ones come
    // in the order of the type's field names.
    const TypeInfo& type = component.GetTypeInfo();
    const std::vector<std::string>& names = type.fieldNames;
    size_t next = 0;
    FieldRef found;
    type.walkFields(component, [&](const char* field, const std::type_info& t, void* address) {
        if (next < names.size() && names[next] == field) {
            // The cursor moves on at each top-level name, wanted or not, so that fields reported
            // in between are passed over.
            if (!found && names[next] == name)
                found = {&t, address};
            ++next;
        }
    });
    // A handle is the one field the handle walk reports at the same address.
    if (found)
        type.walkRefs(component, [&](RefBase& ref) {
            if (static_cast<void*>(&ref) == found.address)
                found.handle = &ref;
        });
    return found;
}

namespace {
bool HasFieldName(const TypeInfo& type, std::string_view name) {
    for (const auto& n : type.fieldNames)
        if (n == name)
            return true;
    return false;
}

// The tokens of a JSON pointer, to shift positions after an element before them is removed.
std::vector<std::string> Tokens(const Pointer& p) {
    std::vector<std::string> out;
    std::string s = p.to_string();
    for (size_t i = 1; i <= s.size();) {
        // On the last token `slash` is npos, and `npos - i` still exceeds what is left, so substr
        // takes the rest. "/objects/2" gives "objects" and "2"; the empty pointer gives no tokens.
        size_t slash = s.find('/', i);
        out.push_back(s.substr(i, slash - i));
        if (slash == std::string::npos)
            break;
        i = slash + 1;
    }
    return out;
}

// `target` as it reads once element `index` of the list at `list` is gone.
Pointer AfterRemoval(const Pointer& target, const Pointer& list, size_t index) {
    auto t = Tokens(target), l = Tokens(list);
    // The token right after the list's own is an element index. With the list /objects and index 1
    // removed, /objects/3/x becomes /objects/2/x, while /objects/0/x and /objects itself stay. A
    // target inside the removed element is not adjusted; Reparent rules that case out beforehand.
    if (t.size() > l.size() && std::equal(l.begin(), l.end(), t.begin()) && std::stoul(t[l.size()]) > index)
        t[l.size()] = std::to_string(std::stoul(t[l.size()]) - 1);
    Pointer out;
    for (auto& token : t)
        out /= token;
    return out;
}
} // namespace

EditorModel::EditorModel(Engine& e, AssetStore& s) : engine(e), store(s) {}

void EditorModel::Open(const std::string& path) {
    // Read before anything is changed: if the file cannot be read, the current document stays open
    // and a running game goes on.
    ojson data = store.ReadJsonInFileOrder(path);
    engine.SetPlaying(false);
    auto previous = std::move(document);
    std::string previousPath = std::move(scenePath);
    scenePath = path;
    // A template file is one object description; a scene file lists its objects.
    const bool isTemplate = data.is_object() && !data.contains("objects");
    document = std::make_unique<SceneDocument>(store, std::move(data), isTemplate);
    try {
        // Rebuild works from the members, so the new document has to be in place before it is
        // known to load. If it does not, the former one is put back and built again, and the
        // caller still gets the error.
        Rebuild();
    } catch (...) {
        document = std::move(previous);
        scenePath = std::move(previousPath);
        if (document)
            Rebuild();
        throw;
    }
    // Cleared only after a successful load, so a failed Open keeps the history of the document it
    // returns to.
    undo.clear();
    redo.clear();
    selection.reset();
    dirty = false;
}

// Builds the live scene anew from the document in whichever mode the engine is in, so SetPlaying
// has to come before it. References to objects of the former scene must not be used afterwards.
void EditorModel::Rebuild() {
    // What the last build moved to the surviving scene (managers) would otherwise be there twice.
    engine.PersistentScene().DestroyAll();
    pick.reset(); // its holder's place may stand for another object now
    Scene& scene = engine.NewScene(scenePath);
    const ojson& data = document->Data();
    if (document->IsTemplate())
        store.LoadTemplateInto(json(data), scenePath, scene);
    else
        store.LoadSceneInto(json(data), scenePath, scene);
    // The first live roots stand for the file's objects one for one, unless a hook moved one away; roots
    // after them were made by the scene's own code as it loaded (the game's level) and are not in the file.
    const ojson objects = document->IsTemplate() ? ojson::array({data}) : data.at("objects");
    // With three objects in the file and five roots, the first three are compared by name and the
    // last two ignored; with two roots the match fails at once. An object without a name in the
    // file matches whatever root stands in its place. While `mapped` is false, RequireEditing
    // refuses edits.
    mapped = scene.Roots().size() >= objects.size();
    for (size_t i = 0; mapped && i < objects.size(); ++i)
        mapped = scene.Roots()[i]->name == objects[i].value("name", scene.Roots()[i]->name);
    if (selection && !ObjectAt(scene, *selection))
        selection.reset();
}

// Play passes false for `edits`: it needs an open document, but not the match between file and
// live objects.
void EditorModel::RequireEditing(bool edits) const {
    if (engine.IsPlaying())
        throw EditError("stop the game before editing the scene");
    if (!document)
        throw EditError("no scene is open");
    if (edits && !mapped)
        throw EditError(scenePath + ": its objects moved while it loaded, so the editor cannot tell which "
                                    "object of the file is which");
}

// Paths are counted within the edited scene, so an object that moved to another scene, such as the
// persistent one, has no path here and is refused.
ObjectPath EditorModel::PathIn(const GameObject& go) {
    if (go.GetScene() != &EditedScene())
        throw EditError("'" + go.Path() + "' is not part of the edited scene");
    return PathOfObject(go);
}

// For edits that change the tree or run hooks. Callers must build the label and any paths first,
// because the rebuild replaces the objects they come from.
void EditorModel::Commit(const std::string& label, ojson next) {
    ojson before = std::exchange(document->Data(), std::move(next));
    try {
        Rebuild();
    } catch (const SceneLoadError& e) {
        // The refused document is swapped back and the scene built again, so a failed edit leaves
        // neither an undo step nor a half-loaded scene.
        document->Data() = std::move(before);
        Rebuild();
        throw EditError(e.what());
    }
    undo.push_back({label, std::move(before)});
    redo.clear();
    dirty = true;
}

std::vector<std::string> EditorModel::TemplateFiles() const {
    return store.TemplateFiles();
}

// The writer's scope follows the kind of file: a template is its one root object, a scene is all
// of its objects. A document must be open, and a template's root must be live.
SceneFieldWriter EditorModel::Writer() {
    if (document->IsTemplate())
        return SceneFieldWriter(store, scenePath, *EditedScene().Roots().front());
    return SceneFieldWriter(store, scenePath, &EditedScene());
}

json EditorModel::ReferenceTo(const GameObject& target) {
    RequireEditing();
    try {
        return json(Writer().ObjectReference(&target));
    } catch (const SceneWriteError& e) {
        throw EditError(e.what());
    }
}

// For edits that touch one component: live objects survive, so references to them stay good unless
// it throws. `apply` runs before the document is swapped, so after a failure Rebuild still reads
// the old document.
void EditorModel::ApplyInPlace(const std::string& label, ojson next, const std::function<void()>& apply) {
    try {
        apply();
    } catch (const SceneLoadError& e) {
        Rebuild(); // the live component may be half-read
        throw EditError(e.what());
    }
    undo.push_back({label, std::exchange(document->Data(), std::move(next))});
    redo.clear();
    dirty = true;
}

void EditorModel::Select(const GameObject* go) {
    if (!go) {
        selection.reset();
        return;
    }
    selection = PathIn(*go);
}

// Looks the path up on each call, so the result is current after a rebuild, and null when nothing
// is selected.
GameObject* EditorModel::Selected() {
    return selection && engine.HasActiveScene() ? ObjectAt(EditedScene(), *selection) : nullptr;
}

void EditorModel::SetField(GameObject& go, size_t componentIndex, std::string_view path, const json& value) {
    SetFieldAs({}, go, componentIndex, path, value);
}

// Sets a field or a part of one. For "items[2].name" the steps are "items", "[2]" and ".name": the
// value is placed at that spot in the copied document, then the whole of "items" is read into the
// live component. An empty label gets a default one.
void EditorModel::SetFieldAs(std::string label, GameObject& go, size_t componentIndex, std::string_view path,
                             const json& value) {
    const Component& c = ComponentAt(go, componentIndex);
    const TypeInfo& type = c.GetTypeInfo();
    std::vector<std::string> steps = FieldPathSteps(path);
    const std::string top = steps.front();
    steps.erase(steps.begin());
    // A behaviour's on/off switch is not among its type's field names, so it is let through here
    // and set by SetEnabled below. A type that has its own field called "enabled" is handled as
    // usual.
    const bool enabledSwitch = top == "enabled" && steps.empty() && componentIndex > 0 &&
                               dynamic_cast<const Behaviour*>(&c) && !HasFieldName(type, top);
    if (!enabledSwitch && !HasFieldName(type, top))
        throw EditError(fmt::format("{} has no field '{}'", type.name, top));
    SceneDocument next = document->Copy();
    ojson& fields = next.ComponentFields(PathIn(go), go, componentIndex);
    // Indexing adds a null entry when the file leaves the field out. That is fine when the whole
    // field is being set, but a part has nothing to go into, so it is refused. The entry is in the
    // copy, which a throw discards.
    ojson* at = &fields[top];
    if (!steps.empty() && at->is_null())
        throw EditError(
            fmt::format("'{}' keeps its default value in the scene file; set it whole before a part "
                        "of it",
                        top));
    for (const std::string& step : steps) {
        if (step.front() == '.') {
            if (!at->is_object())
                throw EditError(
                    fmt::format("'{}' of {}.{} is not a record", step.substr(1), type.name, path));
            at = &(*at)[step.substr(1)];
            continue;
        }
        size_t index = 0;
        // sscanf reports 1 as soon as the number is read, even for "[2" without its bracket, hence
        // the separate test of the last character. A list of three takes 0 to 2; growing it is the
        // work of AddListElement.
        auto parsed = std::sscanf(step.c_str(), "[%zu]", &index);
        if (parsed != 1 || step.back() != ']' || !at->is_array() || index >= at->size())
            throw EditError(fmt::format("{}.{}: no element {}", type.name, path, step));
        at = &(*at)[index];
    }
    *at = value;
    // The field as a whole, as the file now has it, is read into the live component.
    const json one = {{top, json(fields[top])}};
    if (label.empty())
        label = fmt::format("Set {}.{} of {}", type.name, path, go.name);
    // `one` is a copy of the field because the document it came from is moved away in this same
    // call.
    ApplyInPlace(label, std::move(next.Data()), [&] {
        Component& live = *go.Components()[componentIndex];
        if (!enabledSwitch) {
            store.ReadFieldsInto(live, one, scenePath, EditedScene().Roots(), document->IsTemplate());
        } else if (one[top].is_boolean()) {
            static_cast<Behaviour&>(live).SetEnabled(one[top].get<bool>());
        } else {
            // Thrown as a SceneLoadError so that ApplyInPlace treats it like a field the loader
            // refused: it rebuilds and reports an EditError.
            throw SceneLoadError(fmt::format("{}: object '{}': field 'enabled': expected true or false",
                                             scenePath, go.Path()));
        }
        // Component 0 is the transform, which has to be told that its fields were changed by the
        // reader.
        if (componentIndex == 0)
            go.transform().MarkDirty();
    });
}

Component& EditorModel::ComponentAt(GameObject& go, size_t componentIndex) {
    RequireEditing();
    if (componentIndex >= go.Components().size())
        throw EditError(fmt::format("'{}' has no component {}", go.Path(), componentIndex));
    return *go.Components()[componentIndex];
}

// Adds an element when `removeAt` is empty, otherwise removes that one. The value comes from the
// live component rather than the file, so it also works on a field the file leaves out, where
// SetFieldAs would refuse a path to a part.
void EditorModel::EditList(GameObject& go, size_t componentIndex, std::string_view path,
                           std::optional<size_t> removeAt) {
    Component& c = ComponentAt(go, componentIndex);
    const TypeInfo& type = c.GetTypeInfo();
    const std::vector<std::string> steps = FieldPathSteps(path);
    if (!HasFieldName(type, steps.front()))
        throw EditError(fmt::format("{} has no field '{}'", type.name, steps.front()));
    // The whole field as it is now, with the list in it changed, is set as the field's new value.
    SceneFieldWriter writer = Writer();
    ojson value, element;
    try {
        FieldJsonOut out{element};
        // Does two jobs: it tells whether the path leads to a list, which a removal needs as well,
        // and it fills `element` with the new entry.
        if (!type.newListElement(c, path, out, writer))
            throw EditError(fmt::format("{}.{} is not a list", type.name, path));
        value = writer.Write(c)[steps.front()];
    } catch (const SceneWriteError& e) {
        throw EditError(e.what());
    }
    ojson* list = &value;
    // Goes down from the top field to the list: for "waves[1].enemies" it starts at the value of
    // "waves", takes element 1, then "enemies". stoul reads "1]" as 1 and stops at the bracket.
    for (size_t i = 1; i < steps.size(); ++i)
        list = steps[i].front() == '.' ? &(*list)[steps[i].substr(1)]
                                       : &(*list)[std::stoul(steps[i].substr(1))]; // found by newListElement
    std::string label;
    if (removeAt) {
        if (*removeAt >= list->size())
            throw EditError(fmt::format("{}.{} has no element {}", type.name, path, *removeAt));
        list->erase(*removeAt);
        label = fmt::format("Remove {}.{}[{}] of {}", type.name, path, *removeAt, go.name);
    } else {
        list->push_back(std::move(element));
        label = fmt::format("Add to {}.{} of {}", type.name, path, go.name);
    }
    // Only the first step is passed, so the top field is replaced whole, as one undo step under
    // the label made here.
    SetFieldAs(std::move(label), go, componentIndex, steps.front(), json(value));
}

void EditorModel::AddListElement(GameObject& go, size_t componentIndex, std::string_view path) {
    EditList(go, componentIndex, path, std::nullopt);
}

void EditorModel::RemoveListElement(GameObject& go, size_t componentIndex, std::string_view path,
                                    size_t index) {
    EditList(go, componentIndex, path, index);
}

void EditorModel::SetEnum(GameObject& go, size_t componentIndex, std::string_view field, long long value) {
    Component& c = ComponentAt(go, componentIndex);
    FieldRef f = FindField(c, field);
    const EnumInfo* info = f ? TypeRegistry::FindEnum(*f.type) : nullptr;
    if (!info)
        throw EditError(fmt::format("{}.{} is not an enumeration", c.GetTypeInfo().name, field));
    // The file's own form: a field it writes as a number stays a number.
    SceneDocument probe = document->Copy();
    // The lookup is made in a copy that is then dropped, so it cannot alter the open document.
    const ojson& fields = probe.ComponentFields(PathIn(go), go, componentIndex);
    const bool numbered = fields.contains(field) && fields[std::string(field)].is_number();
    const std::string* name = info->NameOf(value);
    // A value without a name can only be stored as a number. A field the file does not hold yet
    // gets the name if there is one.
    SetField(go, componentIndex, field, numbered || !name ? json(value) : json(*name));
}

void EditorModel::SetHandle(GameObject& go, size_t componentIndex, std::string_view field,
                            GameObject& target) {
    RequireEditing();
    if (componentIndex >= go.Components().size())
        throw EditError(fmt::format("'{}' has no component {}", go.Path(), componentIndex));
    Component& c = *go.Components()[componentIndex];
    // A name that is not a field gives an empty FieldRef, so it is refused here too.
    if (!FindField(c, field).handle)
        throw EditError(fmt::format("{}.{} is not a handle to an object", c.GetTypeInfo().name, field));
    // Only an object of the file can be named there; the loader checks that it has what the handle takes.
    const ObjectPath path = PathIn(target);
    try {
        // Objects made by the scene's own code are live and have a path, but the file has no entry
        // for them. Locate throws for those, and the message is replaced by one that says why.
        document->Locate(path);
    } catch (const EditError&) {
        throw EditError(
            fmt::format("'{}' is not in the scene file, so a handle there cannot name it", target.Path()));
    }
    SetField(go, componentIndex, field, ReferenceTo(target));
}

void EditorModel::PickHandleFor(GameObject& go, size_t componentIndex, std::string field) {
    RequireEditing();
    if (componentIndex >= go.Components().size() ||
        !FindField(*go.Components()[componentIndex], field).handle)
        throw EditError(
            fmt::format("'{}' has no handle '{}' in component {}", go.Path(), field, componentIndex));
    // Remembers the holder by path and waits for the next call to Picked. A rebuild before then
    // cancels the pick.
    pick = HandlePick{PathIn(go), componentIndex, std::move(field)};
}

bool EditorModel::IsPickingFor(const GameObject& go, size_t componentIndex, std::string_view field) const {
    return pick && pick->componentIndex == componentIndex && pick->field == field &&
           pick->holder == PathOfObject(go);
}

std::string EditorModel::PickLabel() {
    GameObject* holder = pick ? ObjectAt(EditedScene(), pick->holder) : nullptr;
    if (!holder)
        return {};
    return fmt::format("{}.{} of {}", holder->Components()[pick->componentIndex]->GetTypeInfo().name,
                       pick->field, holder->name);
}

void EditorModel::Picked(GameObject* go) {
    if (!pick) {
        Select(go);
        return;
    }
    const HandlePick waiting = std::move(*pick);
    // Ended before the handle is set, so a refused target does not leave the pick waiting. A null
    // object cancels it without an edit.
    pick.reset();
    GameObject* holder = ObjectAt(EditedScene(), waiting.holder);
    if (go && holder)
        SetHandle(*holder, waiting.componentIndex, waiting.field, *go);
}

void EditorModel::SetObjectKey(GameObject& go, std::string_view key, const json& value) {
    RequireEditing();
    static const char* const keys[] = {"name", "active", "tag", "layer", "position", "rotation", "scale"};
    if (std::find(std::begin(keys), std::end(keys), key) == std::end(keys))
        throw EditError(fmt::format("'{}' is not a key of an object", key));
    SceneDocument next = document->Copy();
    next.ObjectKeys(PathIn(go))[std::string(key)] = value;
    // Taken now, since Commit replaces the object `go` refers to.
    const std::string label = fmt::format("Set {} of {}", key, go.name);
    // The transform's keys are its fields; the others change paths or run hooks, so the scene is built again.
    if (!HasFieldName(go.transform().GetTypeInfo(), key)) {
        Commit(label, std::move(next.Data()));
        return;
    }
    const json one = {{std::string(key), value}};
    ApplyInPlace(label, std::move(next.Data()), [&] {
        store.ReadFieldsInto(go.transform(), one, scenePath, EditedScene().Roots(), document->IsTemplate());
        go.transform().MarkDirty();
    });
}

GameObject& EditorModel::Create(const std::string& name, GameObject* parent) {
    RequireEditing();
    SceneDocument next = document->Copy();
    ObjectPath made = parent ? PathIn(*parent) : ObjectPath{};
    Pointer list = next.ChildList(parent ? &made : nullptr);
    ojson& children = next.Data()[list];
    children.push_back({{"name", name}});
    // The new object's live path is worked out while the copy is still at hand. For a root, the
    // place in the file is the live index; for a child, LiveChildIndex turns the place in the
    // file's list into the one among the live children.
    made.push_back(parent ? next.LiveChildIndex(list.parent_pointer(), children.size() - 1)
                          : children.size() - 1);
    Commit("Create " + name, std::move(next.Data()));
    // Set after the rebuild, which would drop a path it cannot find. `parent` is no longer usable
    // here, so the new object is found through its path.
    selection = made;
    return *Selected();
}

void EditorModel::Delete(GameObject& go) {
    RequireEditing();
    SceneDocument next = document->Copy();
    auto [list, index] = next.Slot(PathIn(go));
    next.Data()[list].erase(index);
    std::string label = "Delete " + go.name;
    // Left in place, the path would come to mean the next sibling: after root 2 is deleted, the
    // former root 3 stands at 2.
    selection.reset();
    Commit(label, std::move(next.Data()));
}

void EditorModel::Reparent(GameObject& go, GameObject* newParent) {
    RequireEditing();
    ObjectPath path = PathIn(go);
    ObjectPath parentPath = newParent ? PathIn(*newParent) : ObjectPath{};
    // The object's path being a prefix of the parent's means the parent is the object itself or
    // lies below it: {1} cannot go under {1} or {1, 0}.
    if (newParent && parentPath.size() >= path.size() &&
        std::equal(path.begin(), path.end(), parentPath.begin()))
        throw EditError(fmt::format("'{}' cannot move under itself", go.name));
    SceneDocument next = document->Copy();
    // Both places are looked up before the document changes. Taking the node out can then shift
    // the destination: moving root 0 under root 2 makes /objects/2 into /objects/1, which
    // AfterRemoval accounts for.
    auto [list, index] = next.Slot(path);
    Pointer destination = next.ChildList(newParent ? &parentPath : nullptr);
    ojson node = std::move(next.Data()[list][index]);
    next.Data()[list].erase(index);
    destination = AfterRemoval(destination, list, index);
    ojson& children = next.Data()[destination];
    children.push_back(std::move(node));
    // The new parent's own place shifts like its description did.
    const size_t depth = path.size() - 1;
    // Only a later sibling of the moved object, or something below one, shifts. Moving {0} under
    // {2, 4} turns the parent into {1, 4}; a parent in another branch, or none at all, is left
    // alone.
    if (parentPath.size() > depth && std::equal(path.begin(), path.begin() + depth, parentPath.begin()) &&
        parentPath[depth] > path[depth])
        --parentPath[depth];
    parentPath.push_back(newParent ? next.LiveChildIndex(destination.parent_pointer(), children.size() - 1)
                                   : children.size() - 1);
    Commit(fmt::format("Move {}", go.name), std::move(next.Data()));
    selection = parentPath;
}

// Runs a named operation of a component. While playing, with no document or with objects that do
// not match the file, it is just invoked and nothing is recorded.
void EditorModel::Call(Component& component, std::string_view operation, const MethodArg& arg) {
    // Copied, as is the label below, because the operation may destroy the component and `failed`
    // is used after a rebuild has replaced it.
    const std::string type = component.GetTypeInfo().name;
    const MethodInfo* method = component.GetTypeInfo().FindMethod(operation);
    if (!method)
        throw EditError(fmt::format("{} has no operation '{}'", type, operation));
    auto failed = [&](const std::exception& e) {
        return EditError(fmt::format("{}.{}: {}", type, operation, e.what()));
    };
    if (!document || engine.IsPlaying() || !mapped) {
        try {
            method->invoke(component, arg);
        } catch (const std::exception& e) {
            throw failed(e);
        }
        return;
    }
    // While editing, what the operation changes becomes an edit of the file, undone as one step.
    const std::string label = fmt::format("{} of {}", operation, component.gameObject().name);
    SceneFieldWriter writer = Writer();
    SceneDocument next = document->Copy();
    try {
        // Must exist before the operation runs, since what it writes into the copy is the
        // difference the operation made.
        LiveChanges changes(EditedScene(), writer);
        method->invoke(component, arg);
        // No frame ends while editing: what it destroyed goes now.
        engine.GetLifecycle().FlushDestroyed(engine.GetTime().time);
        // An operation that changed nothing leaves no undo step and causes no rebuild.
        if (!changes.WriteInto(next))
            return;
    } catch (const std::exception& e) {
        Rebuild(); // back to what the file holds
        throw failed(e);
    }
    Commit(label, std::move(next.Data()));
}

void EditorModel::Undo() {
    RequireEditing();
    if (undo.empty())
        return;
    Step step = std::move(undo.back());
    undo.pop_back();
    // The current document goes to the redo stack under the same label as the step is taken back.
    // Redo does the reverse, so a step passes between the two stacks until a new edit clears the
    // redo side.
    redo.push_back({step.label, std::exchange(document->Data(), std::move(step.document))});
    dirty = true;
    Rebuild();
}

void EditorModel::Redo() {
    RequireEditing();
    if (redo.empty())
        return;
    Step step = std::move(redo.back());
    redo.pop_back();
    undo.push_back({step.label, std::exchange(document->Data(), std::move(step.document))});
    dirty = true;
    Rebuild();
}

void EditorModel::Play() {
    RequireEditing(false);
    // Switched before the rebuild, so that the scene is loaded in play mode. Stop keeps the same
    // order to load it for editing.
    engine.SetPlaying(true);
    Rebuild();
}

void EditorModel::Stop() {
    if (!engine.IsPlaying())
        return;
    if (!document)
        throw EditError("the game was not started from the editor");
    engine.SetPlaying(false);
    Rebuild();
}

// Returns true when the engine advanced. While paused, a pending step lets one frame through and
// is used up by it; otherwise the scene is only drawn.
bool EditorModel::Frame(float realDeltaTime) {
    if (engine.IsPlaying() && (!paused || stepPending)) {
        stepPending = false;
        engine.Frame(realDeltaTime * timeScale);
        return true;
    }
    if (Renderer* renderer = engine.GetRenderer())
        renderer->Render(engine);
    return false;
}

void EditorModel::Save() {
    SaveAs(scenePath);
}

void EditorModel::SaveAs(const std::string& path) {
    if (!document)
        throw EditError("no scene is open");
    std::string file;
    try {
        file = store.FullPath(path);
    } catch (const SceneLoadError& e) {
        throw EditError(e.what());
    }
    // The old file stays until the new one is complete.
    const std::string partial = file + ".saving";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << DocumentText();
        // Closed before the test, because buffered output may fail only when it is flushed.
        out.close();
        if (!out) {
            std::remove(partial.c_str());
            throw EditError(file + ": cannot write the scene file");
        }
    }
    if (std::rename(partial.c_str(), file.c_str()) != 0) {
        std::remove(partial.c_str());
        throw EditError(file + ": cannot replace the scene file");
    }
    // Changed only once the file is in place, so after a failed save the document keeps its former
    // path and stays marked as unsaved.
    scenePath = path;
    dirty = false;
    // Templates that nest this one hold copies of the old file: the next use reads them all again.
    if (document->IsTemplate())
        store.ForgetDataTemplates();
}

} // namespace ec
