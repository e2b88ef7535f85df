#pragma once
// EditorModel: what the scene editor does, without a window. It opens a scene file, keeps its document
// (SceneDocument) and the live scene built from it, and offers the edits the panels make: selection, a
// field set by path (in the scene format's own values), an object's keys, creating, deleting and
// re-parenting objects, operations called by name, undo and redo of every edit, play and stop, and saving
// the document back to its file.
//
// Every edit changes a copy of the document. A field edit (and an object's position, rotation or scale)
// reads the changed field into the live component, as the loader would; other edits build the scene again
// from the copy. A copy that does not load is dropped with the loader's message (EditError) and the scene
// stays as it was. A field read in place changes only that field: what a component worked out from its
// fields in its creation hooks follows at the next build (Play, undo, reopening). While editing, the
// engine is not playing and no frames run; Play builds a fresh copy of the scene for the game to run, Stop
// throws it away and builds the edit state again from the document.

#include "SceneDocument.h"
#include "SceneFieldWriter.h"
#include "TypeInfo.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace ec {

class AssetStore;

// A reflected field of a live component: its type and where it is.
struct FieldRef {
    const std::type_info* type = nullptr;
    void* address = nullptr;
    RefBase* handle = nullptr; // the field itself, when it is a handle (Ref<T>) to an object
    explicit operator bool() const { return address != nullptr; }
    template <class T>
    T* As() const {
        return type && *type == typeid(T) ? static_cast<T*>(address) : nullptr;
    }
};

// The field named `name` at the top of the component's reflected fields (its bases' first).
FieldRef FindField(Component& component, std::string_view name);

class EditorModel {
public:
    EditorModel(Engine& engine, AssetStore& store);

    // Reads the scene file (a data path) and builds it, not playing. Throws SceneLoadError. A template
    // file (one object, not {"objects": [...]}) opens the same way: its object is the one top object of
    // the edited scene, paths in it start below that object, and there is no second top object.
    void Open(const std::string& scenePath);
    bool EditingTemplate() const { return document && document->IsTemplate(); }
    // The files of the templates loaded so far (AssetStore::TemplateFiles).
    std::vector<std::string> TemplateFiles() const;
    const std::string& ScenePath() const { return scenePath; }
    // False for a model over the running game (no file opened): it selects and calls operations, and the
    // panels change the live objects; there is nothing to edit, save or stop.
    bool HasDocument() const { return document != nullptr; }
    // The document as plain JSON (a copy, for comparing; the saved file keeps the file's key order).
    nlohmann::json Document() const { return document->Data(); }
    // The text Save writes.
    std::string DocumentText() const { return SceneFileText(document->Data()); }
    Scene& EditedScene() { return engine.ActiveScene(); }

    // ---- selection (kept across rebuilds by its place in the tree) ---------------------------------------
    void Select(const GameObject* go);
    GameObject* Selected();

    // ---- edits; each throws EditError and changes nothing when it cannot be made
    // ---------------------------- A component's field, `path` being "speed", "settings.gravity", "points[2]"
    // or "points[2].x"; the value is written as in a scene file. Component 0 is the transform (position,
    // rotation, scale).
    void SetField(GameObject& go, size_t componentIndex, std::string_view path, const nlohmann::json& value);
    // A list field by path ("waypoints", "settings.weights"): a new element at its end (a default-made
    // one), or its element `index` removed. One undoable edit each, like setting the whole list.
    void AddListElement(GameObject& go, size_t componentIndex, std::string_view path);
    void RemoveListElement(GameObject& go, size_t componentIndex, std::string_view path, size_t index);
    // An enumeration field set to a value, written by its name, or as a number where the file already
    // writes that field as a number (or the enumeration has no name for it).
    void SetEnum(GameObject& go, size_t componentIndex, std::string_view field, long long value);
    // A handle field (Ref<T>) set to `target`, an object of the file: a handle to an object takes it, a
    // handle to a component takes its component of that type, which the object must have.
    void SetHandle(GameObject& go, size_t componentIndex, std::string_view field, GameObject& target);
    // The value that names `target` in the open file (its path from the file's top, below the root of a
    // template file); EditError when the file cannot name it.
    nlohmann::json ReferenceTo(const GameObject& target);
    // ---- a handle set by a click in the 3D view
    // The next object picked goes into this handle field instead of the selection.
    void PickHandleFor(GameObject& go, size_t componentIndex, std::string field);
    bool PickingHandle() const { return pick.has_value(); }
    bool IsPickingFor(const GameObject& go, size_t componentIndex, std::string_view field) const;
    // What the waiting pick sets, as "Type.field of object"; empty when none waits.
    std::string PickLabel();
    void CancelPick() { pick.reset(); }
    // A click in the 3D view met `go` (null: nothing). It sets the handle a pick waits for, as one edit
    // (and ends the pick, whatever the click met), or else selects `go`.
    void Picked(GameObject* go);

    // One of an object's own keys: "name", "active", "tag", "layer", "position", "rotation", "scale".
    void SetObjectKey(GameObject& go, std::string_view key, const nlohmann::json& value);
    GameObject& Create(const std::string& name, GameObject* parent = nullptr);
    void Delete(GameObject& go);
    // Moves the object to the end of the new parent's children (null: the top level).
    void Reparent(GameObject& go, GameObject* newParent);
    // Calls a named operation of a component (editor-only ones included, as the engine is not playing).
    // While editing, what it changed in the scene (fields, objects' keys, objects and components it added,
    // objects it removed) is written into the document as one edit, so that Save keeps it and Undo takes
    // it back; the scene is then built from the document. A change the file cannot take (an object moved
    // to another parent, a component removed, a value the file cannot name) throws EditError, and the scene
    // goes back to the document. Over the running game (or a scene whose objects moved as it loaded) it
    // only calls the operation.
    void Call(Component& component, std::string_view operation, const MethodArg& arg = {});

    bool CanUndo() const { return !undo.empty(); }
    bool CanRedo() const { return !redo.empty(); }
    // The name of the edit the next Undo (Redo) takes back (makes again).
    const std::string& UndoLabel() const { return undo.back().label; }
    const std::string& RedoLabel() const { return redo.back().label; }
    void Undo();
    void Redo();

    // ---- play ---------------------------------------------------------------------------------------------
    void Play();
    void Stop();
    bool Playing() const { return engine.IsPlaying(); }
    // One frame of the driver: the game's whole frame while playing (time scaled; none while paused unless
    // a step was asked for); while editing, or paused, only the scene is drawn. True when the game's frame
    // ran (and so sampled the input).
    bool Frame(float realDeltaTime);
    bool paused = false;
    float timeScale = 1;
    void StepOneFrame() { stepPending = true; }

    // ---- save ---------------------------------------------------------------------------------------------
    bool Dirty() const { return dirty; }
    // Writes the document to its scene file (or another data path), replacing it whole only once the new
    // file is written. Throws EditError naming the file when it cannot.
    void Save();
    void SaveAs(const std::string& path);

private:
    struct Step {
        std::string label;
        nlohmann::ordered_json document; // the other side of the edit
    };

    Engine& engine;
    AssetStore& store;
    std::string scenePath;
    std::unique_ptr<SceneDocument> document;
    std::optional<ObjectPath> selection;
    struct HandlePick {
        ObjectPath holder;
        size_t componentIndex;
        std::string field;
    };
    std::optional<HandlePick> pick; // dropped whenever the scene is built again
    std::vector<Step> undo, redo;
    bool dirty = false;
    bool stepPending = false;
    bool mapped = false; // the first live roots stand for the document's objects one for one

    ObjectPath PathIn(const GameObject& go);
    Component& ComponentAt(GameObject& go, size_t componentIndex);
    // Writes fields as the open file names objects (from its top, or below a template file's root).
    SceneFieldWriter Writer();
    void SetFieldAs(std::string label, GameObject& go, size_t componentIndex, std::string_view path,
                    const nlohmann::json& value);
    void EditList(GameObject& go, size_t componentIndex, std::string_view path,
                  std::optional<size_t> removeAt);
    // Builds the scene from `next`; on failure builds the current document again and throws EditError.
    void Commit(const std::string& label, nlohmann::ordered_json next);
    // Takes `next` as the document after `apply` has brought the live scene to it in place; when `apply`
    // throws SceneLoadError, builds the current document again and throws EditError.
    void ApplyInPlace(const std::string& label, nlohmann::ordered_json next,
                      const std::function<void()>& apply);
    void Rebuild();
    // Throws EditError while playing, with no scene open, or (for edits) when the live scene's top-level
    // objects do not stand for the file's.
    void RequireEditing(bool edits = true) const;
};

} // namespace ec
