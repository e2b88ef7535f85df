#pragma once
// EditorUi: the editor's panels drawn with Dear ImGui over the game's window: the toolbar (play, stop,
// pause, step, save, undo, redo), the hierarchy, the inspector of the selected object, the trace switches,
// the stats and the latest log lines. The panels only draw the model; edits the model refuses show their
// message in the toolbar. Edits are made after the panels are drawn, as one may build the scene again.

#include "EditorModel.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

union SDL_Event;

namespace ec {

class Window;

class EditorUi {
public:
    EditorUi(Window& window, EditorModel& model, Engine& engine);
    ~EditorUi();
    EditorUi(const EditorUi&) = delete;
    EditorUi& operator=(const EditorUi&) = delete;

    bool visible = true;
    // True when the panels take the event (the pointer is over them, or a text field has the keyboard).
    bool HandleEvent(const SDL_Event& e);
    // Draws the panels into the window's framebuffer, then makes the edits they asked for.
    void Draw();

private:
    Window& window;
    EditorModel& model;
    Engine& engine;
    std::string search;
    std::string message; // the last refused edit
    std::vector<std::function<void()>> pending;
    class RecentLines;
    std::shared_ptr<RecentLines> log;

    void Later(std::function<void()> edit);
    // The drawn object the main camera sees under a window point (a click in the 3D view), or null.
    GameObject* ObjectUnder(int x, int y);
    void Toolbar();
    void Hierarchy();
    void ObjectNode(GameObject& go);
    void Inspector();
    void ComponentFields(GameObject& go, size_t index);
    // "Pick" beside a handle field: the next click in the 3D view sets it; lit while it waits.
    void HandlePickButton(GameObject& go, size_t index, const std::string& field);
    void TraceSwitches();
    // The frame's phases, drawing, objects and memory; then the clock.
    void Stats();
    void TimeSection();
    void LogLines();
};

} // namespace ec
