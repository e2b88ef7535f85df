/*
 * Draws the editor's panels with Dear ImGui over the game view and turns input into calls on the
 * EditorModel. HandleEvent sees each event first and says whether the editor consumed it; Draw
 * then builds all the panels and submits them. Widgets run while the object tree is being walked,
 * so whatever may rebuild the scene is queued with Later and run by Submit after the panels are
 * drawn, with a thrown error shown in the toolbar. While playing, field widgets write to the live
 * objects and nothing goes to the file; while editing, a finished change becomes a model edit.
 */
#include "EditorUi.h"

#include "AnimationCurve.h"
#include "Camera.h"
#include "GameViewport.h"
#include "GlRenderer.h"
#include "Log.h"
#include "Picking.h"
#include "ProcessMemory.h"
#include "Window.h"

#include <SDL.h>
#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cfloat>
#include <imgui.h>
#include <imgui_stdlib.h>
#include <set>

namespace ec {

using json = nlohmann::json;

// The latest log lines for the log panel; older ones drop off.
class EditorUi::RecentLines : public LogSink {
public:
    static constexpr size_t kKept = 500;
    void Write(LogLevel level, std::string_view text) override {
        // Write and ForEach share this mutex, so a line logged from another thread cannot change
        // the deque while the panel is reading it.
        std::lock_guard lock(mutex);
        lines.push_back({level, std::string(text)});
        if (lines.size() > kKept)
            lines.pop_front();
    }
    template <class Fn>
    void ForEach(Fn&& fn) {
        // fn runs with the mutex held. It must not log on the same thread, since std::mutex cannot
        // be locked again by its holder.
        std::lock_guard lock(mutex);
        for (const LogLine& line : lines)
            fn(line);
    }

private:
    std::mutex mutex;
    std::deque<LogLine> lines;
};

EditorUi::EditorUi(Window& w, EditorModel& m, Engine& e)
    : window(w), model(m), engine(e), log(std::make_shared<RecentLines>()) {
    Log::AddSink(log);
    IMGUI_CHECKVERSION();
    // The context has to exist before GetIO, the style and the two backends are used, as they all
    // work on the current context.
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // no layout file beside the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
    ImGui_ImplOpenGL3_Init("#version 330");
}

EditorUi::~EditorUi() {
    // Taken off the log first, so no later message is directed to a sink whose owner is going
    // away. The backends are then shut down before the context they store their state in is
    // destroyed.
    Log::RemoveSink(log);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool EditorUi::HandleEvent(const SDL_Event& e) {
    // Key repeat is ignored, or holding F1 would make the panels flicker on and off. This comes
    // before the visibility test, so that F1 can bring hidden panels back.
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F1) {
        visible = !visible;
        return true;
    }
    // With the panels hidden, events are left to the game, and ImGui does not see them either.
    if (!visible)
        return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    // A left click counts as a pick in the 3D view only while editing and when no panel wants the
    // mouse.
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && !io.WantCaptureMouse &&
        !model.Playing()) {
        GameObject* under = ObjectUnder(e.button.x, e.button.y);
        // The hit is stored as a path with its scene and looked up again when the edit runs, so no
        // object pointer is held in the queue. A click on nothing passes null to Picked.
        Later([this, under = under ? std::optional(PathOfObject(*under)) : std::nullopt,
               scene = under ? under->GetScene() : nullptr] {
            model.Picked(under ? ObjectAt(*scene, *under) : nullptr);
        });
        return true;
    }
    // Escape is consumed only while a handle pick is waiting; otherwise it follows the keyboard
    // rule below.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && model.PickingHandle()) {
        model.CancelPick();
        return true;
    }
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
        // Consumed when ImGui claims the mouse, so that dragging a slider does not also act on the
        // game behind it. The keyboard cases do the same for typing in a text field.
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        return false;
    }
}

GameObject* EditorUi::ObjectUnder(int x, int y) {
    Camera* camera = Camera::main();
    if (!camera)
        return nullptr;
    // Window points from the top left to drawable pixels from the bottom left, then to the game's viewport,
    // as the cameras take them.
    int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
    SDL_GetWindowSize(window.Handle(), &pointsW, &pointsH);
    SDL_GL_GetDrawableSize(window.Handle(), &pixelsW, &pixelsH);
    // On high-density displays a window point covers several pixels. With a window of 800x600
    // points and a drawable of 1600x1200 pixels, both factors are 2 and a click at (100, 50)
    // becomes (200, 1100), since y is also flipped. A window without size gets the factor 1
    // instead of a division by zero.
    const float sx = pointsW > 0 ? static_cast<float>(pixelsW) / pointsW : 1;
    const float sy = pointsH > 0 ? static_cast<float>(pixelsH) / pointsH : 1;
    const GameViewport viewport = GameViewport::Fit({pixelsW, pixelsH});
    const Vector2 p = viewport.FromDrawable({x * sx, pixelsH - y * sy});
    if (!viewport.Contains(p))
        return nullptr; // on a bar beside the game
    return PickObject(engine, camera->ScreenPointToRay({p.x, p.y, 0}));
}

// Sets where the next window appears, so it must be called before that window's Begin. A width of
// 0 is replaced by the column width for the placing on the right, and a height of 0 leaves the
// size to ImGui.
void EditorUi::FirstPlace(bool right, float top, ImVec2 size) {
    constexpr float kMargin = 10;
    const float width = size.x > 0 ? size.x : kColumnWidth;
    // On a display 1280 wide, a right-hand panel of width 300 starts at 1280 - 300 - 10 = 970. On
    // a display too narrow for it, it starts at the left margin instead of off the screen.
    const float x = right ? std::max(kMargin, ImGui::GetIO().DisplaySize.x - width - kMargin) : kMargin;
    // Applies only when ImGui has no position for the window yet, so a panel the user moved stays
    // there. As no layout file is kept, each run begins from these places.
    ImGui::SetNextWindowPos({x, top}, ImGuiCond_FirstUseEver);
    if (size.y > 0)
        ImGui::SetNextWindowSize(size, ImGuiCond_FirstUseEver);
}

// Queues an edit for Submit, which runs it after the panels are drawn. Lambdas passed here must
// own their strings and indices: the locals of the drawing method are gone by then.
void EditorUi::Later(std::function<void()> edit) {
    pending.push_back(std::move(edit));
}

void EditorUi::Draw() {
    // While editing, every panel of the game's interface would show at once over the 3D view.
    if (auto* gl = dynamic_cast<GlRenderer*>(engine.GetRenderer()))
        gl->SetDrawScreenCanvases(model.Playing() || showInterface);
    if (!visible)
        return;
    BuildFrame();
    Submit();
}

// Builds the draw lists without drawing them. Both backends start their frame before
// ImGui::NewFrame, which reads the display size and input they supply; ImGui::Render closes the
// frame, after which no widget may be added.
void EditorUi::BuildFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    Toolbar();
    Hierarchy();
    Inspector();
    TraceSwitches();
    Stats();
    LogLines();
    ImGui::Render();
}

void EditorUi::Submit() {
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The panels are drawn; now the scene may be built again. One edit a frame: the objects the others
    // name may be gone once it has rebuilt the scene.
    auto edits = std::move(pending);
    pending.clear();
    if (!edits.empty()) {
        // A refused edit must not end the editor's frame: its text stays in the toolbar until
        // another edit succeeds.
        try {
            edits.front()();
            message.clear();
        } catch (const std::exception& e) {
            message = e.what();
        }
    }
}

void EditorUi::Toolbar() {
    FirstPlace(false, 10, {kColumnWidth, 0});
    ImGui::Begin("Editor");
    if (model.Playing()) {
        // Without a document there is nothing for Stop to go back to, so the button is left out.
        if (model.HasDocument()) {
            if (ImGui::Button("Stop (F5)"))
                Later([this] { model.Stop(); });
            ImGui::SameLine();
        }
        // Pause and the time scale are bound to the model's own fields and change at once, without
        // passing through Later.
        ImGui::Checkbox("Pause", &model.paused);
        ImGui::SameLine();
        if (ImGui::Button("Step"))
            model.StepOneFrame();
        ImGui::SliderFloat("Time scale", &model.timeScale, 0, 4);
    } else {
        if (ImGui::Button("Play (F5)"))
            Later([this] { model.Play(); });
        ImGui::SameLine();
        if (ImGui::Button(model.Dirty() ? "Save*" : "Save"))
            Later([this] { model.Save(); });
        ImGui::SameLine();
        ImGui::BeginDisabled(!model.CanUndo());
        if (ImGui::Button("Undo"))
            Later([this] { model.Undo(); });
        ImGui::EndDisabled();
        ImGui::SameLine();
        ImGui::BeginDisabled(!model.CanRedo());
        if (ImGui::Button("Redo"))
            Later([this] { model.Redo(); });
        ImGui::EndDisabled();
        ImGui::SameLine();
        ImGui::Checkbox("Interface", &showInterface);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Draw the game's screen interface while editing (all its panels at once)");
    }
    ImGui::Text("%s  frame %d  %.0f fps", model.ScenePath().c_str(), engine.GetTime().frameCount,
                ImGui::GetIO().Framerate);
    if (model.PickingHandle())
        ImGui::TextColored({1, 0.7f, 0.2f, 1}, "Click an object in the 3D view for %s (Escape cancels)",
                           model.PickLabel().c_str());
    // Given through "%s", as a percent sign in an error text would otherwise be read as a format.
    if (!message.empty())
        ImGui::TextColored({1, 0.4f, 0.4f, 1}, "%s", message.c_str());
    ImGui::End();
}

void EditorUi::Hierarchy() {
    FirstPlace(false, 130, {kColumnWidth, ImGui::GetIO().DisplaySize.y * 0.5f});
    ImGui::Begin("Hierarchy");
    ImGui::InputText("Search", &search);
    for (Scene* scene : engine.LoadedScenes()) {
        if (scene->Roots().empty())
            continue;
        // The scene's address is the ImGui ID, so two scenes with the same name open and close
        // separately.
        if (!ImGui::TreeNodeEx(scene, ImGuiTreeNodeFlags_DefaultOpen, "%s", scene->Name().c_str()))
            continue;
        // A search replaces the tree by a flat list of full paths, chosen by a case-sensitive
        // match anywhere in the object's own name: "oor" finds "Door", "door" does not.
        if (!search.empty()) {
            scene->ForEachObject([&](GameObject& go) {
                if (go.name.find(search) != std::string::npos &&
                    ImGui::Selectable(go.Path().c_str(), model.Selected() == &go))
                    Later([this, path = PathOfObject(go), scene] { model.Select(ObjectAt(*scene, path)); });
            });
        } else {
            for (const auto& root : scene->Roots())
                ObjectNode(*root);
        }
        ImGui::TreePop();
    }
    // The selected object is read when the edit runs, not when the button is drawn.
    if (!model.Playing() && ImGui::Button("New object"))
        Later([this] { model.Create("GameObject", model.Selected()); });
    Templates();
    ImGui::End();
}

void EditorUi::Templates() {
    // A template file opens in place of the scene (its edits are saved to its own file); the scene it was
    // opened from is a button away. Both wait for the open file's changes to be saved or undone.
    const bool canOpen = model.HasDocument() && !model.Playing() && !model.Dirty();
    auto waitForSave = [this] {
        // ImGui does not report hovering on disabled items by default, and a disabled button is
        // just where this hint is needed.
        if (model.Dirty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("Save or undo the changes first");
    };
    if (model.EditingTemplate() && !openedFrom.empty()) {
        ImGui::BeginDisabled(!canOpen);
        if (ImGui::Button(("Back to " + openedFrom).c_str()))
            Later([this] {
                // Cleared only after Open returns: if it throws, openedFrom keeps the name and the
                // way back remains. Open also has to read the name before it is emptied.
                model.Open(openedFrom);
                openedFrom.clear();
            });
        ImGui::EndDisabled();
        waitForSave();
    }
    const std::vector<std::string> files = model.TemplateFiles();
    // The fixed ID "templates" keeps the node's open state when the number in its label changes.
    // Up to 12 files it starts open.
    if (!ImGui::TreeNodeEx("templates", files.size() <= 12 ? ImGuiTreeNodeFlags_DefaultOpen : 0,
                           "Templates (%zu loaded)", files.size()))
        return;
    for (const std::string& file : files) {
        ImGui::PushID(file.c_str());
        // Imported files (.glb) are not scene data to edit.
        ImGui::BeginDisabled(!canOpen || !file.ends_with(".json") || file == model.ScenePath());
        if (ImGui::SmallButton("Open"))
            Later([this, file] {
                // Going from one template to another keeps the first scene: scene A, then template
                // B, then template C still leads back to A. The path is read before Open replaces
                // it, and stored only once Open has succeeded.
                const std::string from = model.EditingTemplate() ? openedFrom : model.ScenePath();
                model.Open(file);
                openedFrom = from;
            });
        ImGui::EndDisabled();
        waitForSave();
        ImGui::SameLine();
        ImGui::TextUnformatted(file.c_str());
        ImGui::PopID();
    }
    ImGui::TreePop();
}

// Draws one object and, when its node is open, its children by recursion. Each step that changes
// the tree is queued, so the child lists stay as they are during the walk.
void EditorUi::ObjectNode(GameObject& go) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (go.Children().empty())
        flags |= ImGuiTreeNodeFlags_Leaf;
    if (model.Selected() == &go)
        flags |= ImGuiTreeNodeFlags_Selected;
    // The address makes the IDs unique, since every object uses the same "##active" and "node"
    // labels below.
    ImGui::PushID(&go);
    bool active = go.ActiveSelf();
    if (ImGui::Checkbox("##active", &active)) {
        // In play the live object is switched directly and the file is left alone; while editing,
        // the change goes through the document.
        if (model.Playing())
            go.SetActive(active);
        else
            Later([this, &go, active] { model.SetObjectKey(go, "active", active); });
    }
    ImGui::SameLine();
    bool open = ImGui::TreeNodeEx("node", flags, "%s", go.name.c_str());
    // A click on the arrow only opens or closes the node; without the second test it would select
    // the object as well.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen())
        Later([this, &go] { model.Select(&go); });
    if (!model.Playing()) {
        if (ImGui::BeginDragDropSource()) {
            GameObject* dragged = &go;
            // ImGui copies the bytes it is given, here the pointer and not the object. Whoever
            // accepts "EC_OBJECT" must therefore read the data as a pointer to a GameObject
            // pointer, as the drop targets here and in FieldWidget do.
            ImGui::SetDragDropPayload("EC_OBJECT", &dragged, sizeof dragged);
            ImGui::Text("%s", go.name.c_str());
            ImGui::EndDragDropSource();
        }
        if (ImGui::BeginDragDropTarget()) {
            if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload("EC_OBJECT")) {
                GameObject* dragged = *static_cast<GameObject* const*>(p->Data);
                Later([this, dragged, &go] { model.Reparent(*dragged, &go); });
            }
            ImGui::EndDragDropTarget();
        }
    }
    // TreePop belongs only to a node that returned open; an extra one would unbalance ImGui's ID
    // stack.
    if (open) {
        for (const auto& child : go.Children())
            ObjectNode(*child);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void EditorUi::Inspector() {
    FirstPlace(true, 10, {kColumnWidth, ImGui::GetIO().DisplaySize.y * 0.55f});
    ImGui::Begin("Inspector");
    GameObject* go = model.Selected();
    if (!go) {
        ImGui::TextDisabled("Select an object in the hierarchy");
        ImGui::End();
        return;
    }
    ImGui::PushItemWidth(-150); // room for the field names beside their widgets
    // The text box edits a copy, so a half-typed name never reaches the object. Only Enter sends
    // it on, and during play it is ignored.
    std::string name = go->name;
    if (ImGui::InputText("Name", &name, ImGuiInputTextFlags_EnterReturnsTrue) && !model.Playing())
        Later([this, go, name] { model.SetObjectKey(*go, "name", name); });
    ImGui::Text("%s", go->Path().c_str());
    if (!model.Playing()) {
        if (ImGui::Button("Delete"))
            Later([this, go] { model.Delete(*go); });
        ImGui::SameLine();
        // A null parent stands for the scene's top level.
        if (ImGui::Button("Move to the top"))
            Later([this, go] { model.Reparent(*go, nullptr); });
    }
    for (size_t i = 0; i < go->Components().size(); ++i)
        ComponentFields(*go, i);
    ImGui::PopItemWidth();
    ImGui::End();
}

void EditorUi::ComponentFields(GameObject& go, size_t index) {
    Component& c = *go.Components()[index];
    const TypeInfo& type = c.GetTypeInfo();
    // The index separates the widgets of two components of the same type on one object.
    ImGui::PushID(static_cast<int>(index));
    if (!ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::PopID();
        return;
    }
    // Handles inside lists are found by their address among all the component's handles.
    std::set<const void*> handles;
    // Gathered anew each time the component is drawn, so the addresses match lists that have grown
    // or moved their elements since.
    type.walkRefs(c, [&](RefBase& ref) { handles.insert(&ref); });
    for (const std::string& field : type.fieldNames) {
        FieldWidget(go, index, field, field.c_str(), FindField(c, field), handles);
        if (index == 0)
            go.transform().MarkDirty(); // the transform's fields may have been written in place
    }
    // Walks from the component's own type up through its bases, so inherited operations get
    // buttons too, after its own.
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (ImGui::Button(m.name.c_str()))
                Later([this, &c, name = m.name] { model.Call(c, name); });
    ImGui::PopID();
}

// Chooses a widget by the field's type and calls itself through ListWidget for list elements. The
// plain value types are tried first, then handles, enums and lists; a type none of them knows
// shows as a greyed label. Most of the widgets write straight into the component's memory, and
// commit then carries the final value to the file.
void EditorUi::FieldWidget(GameObject& go, size_t index, const std::string& field, const char* label,
                           FieldRef f, const std::set<const void*>& handles) {
    const bool playing = model.Playing();
    // While editing, a change shows at once and becomes an edit of the file when the widget lets go.
    auto commit = [&](const std::string& path, json value) {
        // Asks about the last item drawn, so commit must directly follow its widget. Dragging a
        // number from 1 to 3 shows every step live but queues a single SetField with 3.
        if (!playing && ImGui::IsItemDeactivatedAfterEdit())
            Later([this, &go, index, path, value] { model.SetField(go, index, path, value); });
    };
    // The set holds the RefBase addresses themselves, which is what makes the cast from a bare
    // pointer valid for a list element found in it.
    if (!f.handle && handles.count(f.address))
        f.handle = static_cast<RefBase*>(f.address);
    // "target" is a field of the component itself; "targets[2]" or "record.target" lies within one
    // and needs another edit call.
    const bool topLevel = field.find_first_of(".[") == std::string::npos;
    if (auto* v = f.As<float>()) {
        ImGui::DragFloat(label, v, 0.05f);
        commit(field, *v);
    } else if (auto* i = f.As<int>()) {
        ImGui::DragInt(label, i);
        commit(field, *i);
    } else if (auto* b = f.As<bool>()) {
        ImGui::Checkbox(label, b);
        commit(field, *b);
    } else if (auto* s = f.As<std::string>()) {
        ImGui::InputText(label, s);
        commit(field, *s);
    } else if (auto* v2 = f.As<Vector2>()) {
        ImGui::DragFloat2(label, &v2->x, 0.05f);
        commit(field, {v2->x, v2->y});
    } else if (auto* v3 = f.As<Vector3>()) {
        ImGui::DragFloat3(label, &v3->x, 0.05f);
        commit(field, {v3->x, v3->y, v3->z});
    } else if (auto* v4 = f.As<Vector4>()) {
        ImGui::DragFloat4(label, &v4->x, 0.05f);
        commit(field, {v4->x, v4->y, v4->z, v4->w});
    } else if (auto* col = f.As<Color>()) {
        ImGui::ColorEdit4(label, &col->r);
        commit(field, {col->r, col->g, col->b, col->a});
    } else if (auto* q = f.As<Quaternion>()) {
        Vector3 e = Quat::ToEuler(*q);
        // Rotations are shown and stored as Euler angles. The quaternion is written back only on a
        // change, so merely looking at an object does not shift its rotation through the
        // conversion.
        if (ImGui::DragFloat3(label, &e.x, 0.5f))
            *q = Quat::Euler(e);
        commit(field, {e.x, e.y, e.z});
    } else if (auto* curve = f.As<AnimationCurve>()) {
        float samples[32];
        const auto& keys = curve->Keys();
        // The preview spans the first to the last key with 32 evenly spaced samples: k = 0 falls
        // on the first key and k = 31 on the last. A curve without keys is sampled from 0 to 1. It
        // is read-only.
        float from = keys.empty() ? 0 : keys.front().time, to = keys.empty() ? 1 : keys.back().time;
        for (int k = 0; k < 32; ++k)
            samples[k] = curve->Evaluate(from + (to - from) * k / 31.0f);
        ImGui::PlotLines(label, samples, 32, 0, nullptr, FLT_MAX, FLT_MAX, {0, 40});
    } else if (f.handle) {
        // Shown as the target's path; set by dropping an object of the hierarchy on it.
        Object* target = f.handle->GetObject();
        // A handle may hold an object or a component; for a component the path of its object is
        // shown. An empty handle fails both casts and reads "(none)".
        auto* targetObject = dynamic_cast<GameObject*>(target);
        if (auto* targetComponent = dynamic_cast<Component*>(target))
            targetObject = &targetComponent->gameObject();
        std::string shown = targetObject ? targetObject->Path() : std::string("(none)");
        if (!playing && topLevel) {
            HandlePickButton(go, index, field);
            ImGui::SameLine(0, ImGui::GetStyle().ItemInnerSpacing.x);
            // The Pick button was the last item drawn, so its width and the gap are taken off the
            // box, and its label lines up with those of the other fields.
            ImGui::SetNextItemWidth(ImGui::CalcItemWidth() - ImGui::GetItemRectSize().x -
                                    ImGui::GetStyle().ItemInnerSpacing.x);
        }
        ImGui::InputText(label, &shown, ImGuiInputTextFlags_ReadOnly);
        if (!playing && ImGui::BeginDragDropTarget()) {
            if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload("EC_OBJECT")) {
                GameObject* dropped = *static_cast<GameObject* const*>(p->Data);
                Later([this, &go, index, field, dropped, topLevel] {
                    // SetHandle takes a field of the component by name. For a handle inside a
                    // list, the reference is first made into a value and then set at the element's
                    // path.
                    if (topLevel)
                        model.SetHandle(go, index, field, *dropped);
                    else
                        model.SetField(go, index, field, model.ReferenceTo(*dropped));
                });
            }
            ImGui::EndDragDropTarget();
        }
    } else if (const EnumInfo* e = TypeRegistry::FindEnum(*f.type)) {
        EnumWidget(go, index, field, label, *e, f.address);
    } else if (const ListInfo* list = TypeRegistry::FindList(*f.type)) {
        ListWidget(go, index, field, label, *list, f.address, handles);
    } else {
        ImGui::TextDisabled("%s", label);
    }
}

void EditorUi::EnumWidget(GameObject& go, size_t index, const std::string& field, const char* label,
                          const EnumInfo& e, void* address) {
    const bool playing = model.Playing();
    const long long value = e.get(address);
    // A field of the component keeps the file's form (SetEnum); one inside a list or record takes the name.
    auto set = [this, &go, index, field, &e, playing, address](long long chosen) {
        if (playing) {
            e.set(address, chosen);
        } else if (field.find_first_of(".[") == std::string::npos) {
            Later([this, &go, index, field, chosen] { model.SetEnum(go, index, field, chosen); });
        } else {
            // A value without a name is stored as its number.
            const std::string* name = e.NameOf(chosen);
            json v = name ? json(*name) : json(chosen);
            Later([this, &go, index, field, v] { model.SetField(go, index, field, v); });
        }
    };
    if (e.names.empty()) {
        int shown = static_cast<int>(value);
        ImGui::DragInt(label, &shown);
        if (ImGui::IsItemDeactivatedAfterEdit() || (playing && shown != value))
            set(shown);
        return;
    }
    const std::string* current = e.NameOf(value);
    // A value outside the named ones, such as 7 where names stop at 3, is still shown, as a
    // number.
    const std::string preview = current ? *current : std::to_string(value);
    if (ImGui::BeginCombo(label, preview.c_str())) {
        for (const auto& [v, name] : e.names)
            if (ImGui::Selectable(name.c_str(), v == value) && v != value)
                set(v);
        ImGui::EndCombo();
    }
}

void EditorUi::ListWidget(GameObject& go, size_t index, const std::string& field, const char* label,
                          const ListInfo& list, void* address, const std::set<const void*>& handles) {
    const bool playing = model.Playing();
    const size_t count = list.size(address);
    // Short lists open at first, long ones closed.
    const ImGuiTreeNodeFlags flags = count <= 8 ? ImGuiTreeNodeFlags_DefaultOpen : 0;
    // The label is the ID and the count only part of the text, so the node stays open when
    // elements are added or removed.
    if (!ImGui::TreeNodeEx(label, flags, "%s (%zu)", label, count))
        return;
    for (size_t i = 0; i < count; ++i) {
        ImGui::PushID(static_cast<int>(i));
        // Builds the path the model's edits understand: element 2 of "points" is "points[2]", and
        // a list inside it continues as "points[2][0]".
        const std::string element = field + "[" + std::to_string(i) + "]";
        const std::string name = "[" + std::to_string(i) + "]";
        if (!playing) {
            // Queued, so the list keeps its length and count stays valid for the rest of this
            // loop.
            if (ImGui::SmallButton("-"))
                Later([this, &go, index, field, i] { model.RemoveListElement(go, index, field, i); });
            ImGui::SameLine();
        }
        // The element gets a field reference of its own from the list's element type and its
        // address, which lets the same widget code serve lists of handles, enums or further lists.
        FieldWidget(go, index, element, name.c_str(), {list.element, list.at(address, i)}, handles);
        ImGui::PopID();
    }
    if (!playing && ImGui::SmallButton("+"))
        Later([this, &go, index, field] { model.AddListElement(go, index, field); });
    ImGui::TreePop();
}

void EditorUi::HandlePickButton(GameObject& go, size_t index, const std::string& field) {
    ImGui::PushID(field.c_str()); // one button per handle field
    // The button keeps its label in both states and turns orange while this field waits for a
    // click in the view; pressing it again calls the pick off.
    if (!model.IsPickingFor(go, index, field)) {
        if (ImGui::SmallButton("Pick"))
            Later([this, &go, index, field] { model.PickHandleFor(go, index, field); });
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Set it to the object you click next in the 3D view");
    } else {
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.85f, 0.55f, 0.1f, 1));
        if (ImGui::SmallButton("Pick"))
            model.CancelPick();
        ImGui::PopStyleColor();
    }
    ImGui::PopID();
}

void EditorUi::TraceSwitches() {
    FirstPlace(false, ImGui::GetIO().DisplaySize.y * 0.5f + 140, {0, 0});
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    ImGui::Begin("Trace switches");
    for (const TypeInfo* t : TypeRegistry::All())
        if (t->debugSwitch)
            ImGui::Checkbox(t->name.c_str(), t->debugSwitch);
    ImGui::End();
}

void EditorUi::Stats() {
    // As tall as its lines: every pixel of a panel costs drawing time each frame.
    FirstPlace(true, ImGui::GetIO().DisplaySize.y * 0.55f + 20, {kColumnWidth, 0});
    // Equal minimum and maximum widths fix the column, while the height is free to follow the
    // content.
    ImGui::SetNextWindowSizeConstraints({kColumnWidth, 0}, {kColumnWidth, FLT_MAX});
    ImGui::Begin("Stats", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    // The frame being drawn is not over yet: the figures are those of the frame before.
    const FrameProfile& profile = engine.Profile();
    const FrameTimes &last = profile.Last(), &smooth = profile.Smoothed();
    // Before the first frame has been profiled there are no figures to show, so the note below
    // stands in for them.
    if (model.Playing() && profile.Frames() > 0) {
        ImGui::Text("Frame %.2f ms (smoothed %.2f), %.0f fps", last.frame, smooth.frame,
                    ImGui::GetIO().Framerate);
        if (ImGui::BeginTable("phases", 3, ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg)) {
            ImGui::TableSetupColumn("phase");
            ImGui::TableSetupColumn("last ms");
            ImGui::TableSetupColumn("smoothed ms");
            ImGui::TableHeadersRow();
            auto row = [](const char* name, double a, double b) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(name);
                ImGui::TableNextColumn();
                ImGui::Text("%.3f", a);
                ImGui::TableNextColumn();
                ImGui::Text("%.3f", b);
            };
            for (size_t i = 0; i < kFramePhaseCount; ++i) {
                const auto phase = static_cast<FramePhase>(i);
                row(FramePhaseName(phase), last[phase], smooth[phase]);
                // Physics time is kept in a field beside the phases, not as a phase, so its row is
                // put in by hand under the fixed steps.
                if (phase == FramePhase::FixedSteps)
                    row("  physics world", last.physicsStep, smooth.physicsStep);
            }
            ImGui::EndTable();
        }
        ImGui::Text("%.0f fixed steps in that frame", last.fixedSteps);
    } else {
        // TextDisabled does not wrap, so wrapped text is given the disabled colour instead.
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
        ImGui::TextWrapped("Editing: no game frames run, the scene is only drawn");
        ImGui::PopStyleColor();
    }
    // Drawing figures exist only for the OpenGL renderer; with any other the lines are skipped.
    if (auto* renderer = dynamic_cast<GlRenderer*>(engine.GetRenderer())) {
        const FrameStats& s = renderer->PreviousStats();
        ImGui::Text("Draw calls %d (+%d interface), cameras %d", s.drawCalls, s.uiDrawCalls, s.cameras);
        ImGui::Text("Triangles %lld; renderers %d drawn, %d culled", static_cast<long long>(s.triangles),
                    s.renderersDrawn, s.renderersCulled);
        ImGui::Text("Drawing %.2f ms: present %.2f, panels %.2f", s.cpuMilliseconds, s.presentMilliseconds,
                    s.overlayMilliseconds);
    }
    ImGui::Text("Objects alive %zu, templates %zu", Object::LiveCount(), engine.Templates().size());
    ImGui::Text("Peak memory %.1f MiB", PeakMemoryMiB());
    TimeSection();
    ImGui::End();
}

void EditorUi::TimeSection() {
    if (!ImGui::CollapsingHeader("Time", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    // Pause, step and the time scale are the toolbar's; this tells what the clock did with them.
    const TimeState& t = engine.GetTime();
    ImGui::Text("Game clock %.3f s, frame %d", t.time, t.frameCount);
    ImGui::Text("Frame time %.4f s, fixed step %.3f s", t.deltaTime, t.fixedDeltaTime);
    // A fixed frame time above 0 replaces the measured one, so the time scale is shown only when
    // it has an effect.
    if (engine.FixedFrameTime() > 0)
        ImGui::TextWrapped("Every frame advances the clock by %.4f s (the time scale does not apply)",
                           engine.FixedFrameTime());
    else
        ImGui::Text("Time scale %.2f%s", model.timeScale, model.paused ? ", paused" : "");
}

void EditorUi::LogLines() {
    // On a display 1080 high the panel starts at 540 + 170 = 710 and is 1080 - 710 - 10 = 360
    // high. At 500 high, only 70 would be left, so the minimum of 100 applies.
    const float top = ImGui::GetIO().DisplaySize.y * 0.5f + 170;
    FirstPlace(false, top, {kColumnWidth, std::max(100.0f, ImGui::GetIO().DisplaySize.y - top - 10)});
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    ImGui::Begin("Log");
    // The callback runs under the log's mutex and so does nothing but draw.
    log->ForEach([](const LogLine& line) {
        const ImVec4 colour = line.level == LogLevel::Error     ? ImVec4(1, 0.4f, 0.4f, 1)
                              : line.level == LogLevel::Warning ? ImVec4(1, 0.85f, 0.3f, 1)
                                                                : ImVec4(0.85f, 0.85f, 0.85f, 1);
        ImGui::TextColored(colour, "%s", line.text.c_str());
    });
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY())
        ImGui::SetScrollHereY(1.0f); // follows the newest line unless scrolled back
    ImGui::End();
}

} // namespace ec
