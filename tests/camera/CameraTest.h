#pragma once
// The camera and effects tests' fixture: the headless scene fixture with the render, canvas, animation,
// toolkit and camera types registered, and a main camera helper.

#include "AnimationTypes.h"
#include "Camera.h"
#include "Canvas.h"
#include "CanvasTypes.h"
#include "RectTransform.h"
#include "RenderTypes.h"
#include "SceneTest.h"
#include "Screen.h"
#include "camera/CameraTypes.h"
#include "toolkit/ToolkitTypes.h"

namespace ec::test {

class CameraTest : public SceneTest {
protected:
    CameraTest() {
        RegisterRenderTypes();
        RegisterCanvasTypes();
        RegisterAnimationTypes();
        RegisterToolkitTypes();
        RegisterCameraTypes();
        Screen::UseHeadless();
    }
    ~CameraTest() override { Screen::UseHeadless(); }

    Camera& AddMainCamera(Vector3 position = {0, 0, 0}) {
        GameObject& go = Create("Main Camera");
        go.tag = "MainCamera";
        go.transform().SetPosition(position);
        return go.AddComponent<Camera>();
    }

    // An overlay canvas at the top of the scene.
    Canvas& MakeCanvas(const std::string& name = "MainCanvas") {
        GameObject& go = Create(name);
        go.AddComponent<RectTransform>();
        return go.AddComponent<Canvas>();
    }

    // An interface element centred in its parent.
    GameObject& Element(const std::string& name, GameObject& parent, Vector2 size) {
        GameObject& go = Create(name, &parent);
        go.AddComponent<RectTransform>().SetSizeDelta(size);
        return go;
    }
};

} // namespace ec::test
