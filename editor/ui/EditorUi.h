#pragma once
// EditorUi: the editor's panels drawn with Dear ImGui over the game's window: the toolbar (play, stop,
// pause, step, time scale, save, undo, redo), the hierarchy, the inspector of the selected object, the
// trace switches, the stats (the engine's frame phases, drawing, objects, memory, the clock) and the
// latest log lines. A click in the 3D view selects, or sets the handle a "Pick" waits for. The panels only
// draw the model; edits the model refuses show their message in the toolbar. Edits are made after the
// panels are drawn, as one may build the scene again.

#include "EditorModel.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

union SDL_Event;
struct ImVec2;

namespace ec {

class Window;

class EditorUi {
public:
    EditorUi(Window& window, EditorModel& model, Engine& engine);
    ~EditorUi();
    EditorUi(const EditorUi&) = delete;
    EditorUi& operator=(const EditorUi&) = delete;

    bool visible = true;
    // Whether the game's screen canvases are drawn while editing (they always are while it plays).
    bool showInterface = false;
    // True when the panels take the event (the pointer is over them, or a text field has the keyboard).
    bool HandleEvent(const SDL_Event& e);
    // Draws the panels into the window's framebuffer, then makes the edits they asked for.
    void Draw();
    // Draw's two halves, apart for benchmarks: the panels into Dear ImGui's draw data; then that drawn
    // with GL and the edits made.
    void BuildFrame();
    void Submit();

private:
    Window& window;
    EditorModel& model;
    Engine& engine;
    std::string search;
    std::string message;    // the last refused edit
    std::string openedFrom; // the scene a template being edited was opened from
    std::vector<std::function<void()>> pending;
    class RecentLines;
    std::shared_ptr<RecentLines> log;

    void Later(std::function<void()> edit);
    // The next panel's first place: in a column at the left or right side of the window (where a wide
    // window has its bars beside the game's portrait view), `top` pixels down, of this size (0: its own).
    static constexpr float kColumnWidth = 350;
    static void FirstPlace(bool right, float top, ImVec2 size);
    // The drawn object the main camera sees under a window point (a click in the 3D view), or null.
    GameObject* ObjectUnder(int x, int y);
    void Toolbar();
    void Hierarchy();
    void ObjectNode(GameObject& go);
    // The loaded templates, each opened for editing by a button.
    void Templates();
    void Inspector();
    void ComponentFields(GameObject& go, size_t index);
    // The widget of one field (or list element) at a field path of component `index`; `handles` holds the
    // addresses of the component's handles.
    void FieldWidget(GameObject& go, size_t index, const std::string& field, const char* label, FieldRef f,
                     const std::set<const void*>& handles);
    void EnumWidget(GameObject& go, size_t index, const std::string& field, const char* label,
                    const EnumInfo& e, void* address);
    void ListWidget(GameObject& go, size_t index, const std::string& field, const char* label,
                    const ListInfo& list, void* address, const std::set<const void*>& handles);
    // "Pick" beside a handle field: the next click in the 3D view sets it; lit while it waits.
    void HandlePickButton(GameObject& go, size_t index, const std::string& field);
    void TraceSwitches();
    // The frame's phases, drawing, objects and memory; then the clock.
    void Stats();
    void TimeSection();
    void LogLines();
};

} // namespace ec
