#pragma once
// The fixture of the canvas tests: a headless scene with a 540x960 screen, the canvas types registered,
// an event system that reads no platform pointer (tests hand it samples), and helpers to build an
// interface tree in code.

#include "Canvas.h"
#include "CanvasScaler.h"
#include "CanvasTypes.h"
#include "EventSystem.h"
#include "GraphicRaycaster.h"
#include "Image.h"
#include "RectTransform.h"
#include "RenderTypes.h"
#include "SceneTest.h"
#include "Screen.h"

#include <string>

namespace ec::test {

class CanvasTest : public SceneTest {
protected:
    CanvasTest() {
        RegisterRenderTypes();
        RegisterCanvasTypes();
        Screen::Set(540, 960, 160);
    }
    ~CanvasTest() override { Screen::UseHeadless(); }

    // A root overlay canvas with a hit tester; scale factor 1 unless a scaler is asked for.
    GameObject& MakeCanvas(const std::string& name = "Canvas", bool withScaler = false) {
        GameObject& go = Create(name);
        go.AddComponent<RectTransform>();
        go.AddComponent<Canvas>();
        if (withScaler)
            go.AddComponent<CanvasScaler>();
        go.AddComponent<GraphicRaycaster>();
        return go;
    }

    // An element: anchors at one point (anchor), placed by anchored position and size.
    GameObject& Element(const std::string& name, GameObject& parent, Vector2 pos, Vector2 size,
                        Vector2 anchor = {0.5f, 0.5f}) {
        GameObject& go = Create(name, &parent);
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchorMin(anchor);
        rt.SetAnchorMax(anchor);
        rt.SetAnchoredPosition(pos);
        rt.SetSizeDelta(size);
        return go;
    }

    // An element with an image that is a raycast target.
    Image& ImageElement(const std::string& name, GameObject& parent, Vector2 pos, Vector2 size) {
        return Element(name, parent, pos, size).AddComponent<Image>();
    }

    EventSystem& MakeEventSystem() {
        auto& es = Create("EventSystem").AddComponent<EventSystem>();
        es.SetPointerSource(nullptr);
        return es;
    }

    // Press and release at one point, as a tap spread over two frames.
    static void Tap(EventSystem& es, Vector2 p) {
        es.ProcessPointer({p, true, true, false});
        es.ProcessPointer({p, false, false, true});
    }
};

} // namespace ec::test
