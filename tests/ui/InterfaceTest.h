#pragma once
// The interface tests' fixture: the headless scene fixture on a 540x960 screen at 160 dpi, with the render,
// animation, canvas, toolkit and interface types registered, a key-value store in a fresh temporary folder
// with empty caches, counted haptics, a clean input state, and every class-wide debug switch the tests turn
// on put back off afterwards. Helpers build interface elements in code.

#include "AnimationTypes.h"
#include "Animator.h"
#include "Canvas.h"
#include "CanvasTypes.h"
#include "EventSystem.h"
#include "GraphicRaycaster.h"
#include "Haptics.h"
#include "Image.h"
#include "Input.h"
#include "KeyValueStore.h"
#include "RectTransform.h"
#include "RenderTypes.h"
#include "SceneTest.h"
#include "Screen.h"
#include "TempFolder.h"
#include "economy/CacheUtil.h"
#include "toolkit/CollectorScript.h"
#include "toolkit/CoroutineActions.h"
#include "toolkit/SwipeSystem.h"
#include "toolkit/ToolkitTypes.h"
#include "ui/GeneratedUI.h"
#include "ui/InterfaceTypes.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace ec::test {

class InterfaceTest : public SceneTest {
protected:
    InterfaceTest() {
        RegisterRenderTypes();
        RegisterAnimationTypes();
        RegisterCanvasTypes();
        RegisterToolkitTypes();
        RegisterInterfaceTypes();
        ResetSwitches();
        Screen::Set(540, 960, 160);
        KeyValueStore::OpenShared(scratch / "store.db");
        CacheUtil::ForgetAll();
        Haptics::ResetCounts();
        Input::Reset();
    }
    ~InterfaceTest() override {
        if (engine) // a fixture may have ended the engine already
            engine->NewScene("Teardown");
        ResetSwitches();
        CacheUtil::ForgetAll();
        KeyValueStore::CloseShared();
        Screen::UseHeadless();
        Input::Reset();
    }

    static void ResetSwitches() {
        CollectorScript::isDebug = false;
        CoroutineActions::isDebug = false;
        SwipeSystem::isDebug = false;
    }

    // Adds a collector to the scene; its creation hook indexes what exists now.
    CollectorScript& AddCollector(const std::string& name = "Collector") {
        return Create(name).AddComponent<CollectorScript>();
    }
    // The deferred actions' manager, for widgets that blink or wait.
    CoroutineActions& AddCoroutineActions() { return Create("Actions").AddComponent<CoroutineActions>(); }

    // A root overlay canvas with a hit tester at scale factor 1.
    GameObject& MakeCanvas(const std::string& name = "Canvas") {
        GameObject& go = Create(name);
        go.AddComponent<RectTransform>();
        go.AddComponent<Canvas>();
        go.AddComponent<GraphicRaycaster>();
        return go;
    }
    // An element anchored at the parent's centre, placed by position and size.
    GameObject& Element(const std::string& name, GameObject& parent, Vector2 pos = {0, 0},
                        Vector2 size = {100, 100}) {
        GameObject& go = Create(name, &parent);
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        return go;
    }

    // A controller with the bool parameter `boolName` and the clip-less states Idle (the default), Show and
    // Hide: Idle -> Show while the bool is true, Show -> Hide while it is false, Hide -> Idle at its end.
    static std::shared_ptr<AnimatorController> PanelController(const std::string& boolName = "IsShow") {
        auto c = std::make_shared<AnimatorController>();
        int flag = c->AddParameter({boolName, AnimatorControllerParameterType::Bool});
        int idle = c->AddState("Idle", nullptr);
        int show = c->AddState("Show", nullptr);
        int hide = c->AddState("Hide", nullptr);
        c->SetDefaultState(idle);
        AnimatorStateTransition toShow;
        toShow.from = idle;
        toShow.to = show;
        toShow.conditions = {{AnimatorConditionMode::If, flag, 0}};
        c->AddTransition(toShow);
        AnimatorStateTransition toHide;
        toHide.from = show;
        toHide.to = hide;
        toHide.conditions = {{AnimatorConditionMode::IfNot, flag, 0}};
        c->AddTransition(toHide);
        AnimatorStateTransition rest;
        rest.from = hide;
        rest.to = idle;
        rest.hasExitTime = true;
        c->AddTransition(rest);
        return c;
    }
    static std::string StateOf(const Animator& a) { return a.GetCurrentAnimatorStateInfo(0).name; }

    // Moves the pointer there and lets the input step see it.
    void PointAt(Vector2 p) {
        Input::Push(InputEvent::Move(p));
        Input::Sample(engine->GetTime().time);
    }

    // Information lines that contain the text, in order.
    std::vector<std::string> InfoContaining(const std::string& part) const {
        std::vector<std::string> out;
        for (const LogLine& line : Lines())
            if (line.level == LogLevel::Info && line.text.find(part) != std::string::npos)
                out.push_back(line.text);
        return out;
    }

    TempFolder scratch;
};

} // namespace ec::test
