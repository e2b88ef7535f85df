#pragma once
// EventSystem: turns the primary pointer into interface events. Each frame (its Update) it takes one
// pointer sample, from the source set with SetPointerSource (the platform input by default once wired)
// or from samples queued by tests, and processes it: hit testing through the raycasters of the root
// canvases (topmost element first), enter and exit as the pointer moves between elements, press
// (pointer-down handlers, else the nearest click handler becomes the pressed object), drag, release
// (pointer-up to the pressed object, then a click when the release is over the same click handler) and
// the selected object. Handlers are the interfaces of PointerHandlers.h, on any component.
// The first active event system of the loaded scenes is Current().

#include "Component.h"
#include "PointerEventData.h"
#include "PointerSample.h"
#include "RaycastResult.h"
#include "TypeInfo.h"

#include <functional>
#include <vector>

namespace ec {

class EventSystem final : public Behaviour {
    EC_COMPONENT(EventSystem, Behaviour)

    // Pixels the pointer must travel from the press before a drag begins.
    float dragThreshold = 10;
    // Two presses on the same object within this time count as a double click (clickCount 2).
    float doubleClickTime = 0.3f;
    Ref<GameObject> firstSelectedGameObject;

    template <class V>
    void Reflect(V& v) {
        v.Field("dragThreshold", dragThreshold);
        v.Field("doubleClickTime", doubleClickTime);
        v.Field("firstSelectedGameObject", firstSelectedGameObject);
    }

    static EventSystem* Current();

    GameObject* CurrentSelectedGameObject() const { return selected.Get(); }
    void SetSelectedGameObject(GameObject* go) { selected = go; }

    // Every interface element under the position, topmost first, over all root canvases.
    void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const;
    void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results) const {
        RaycastAll(e.position, results);
    }
    // Whether a raycast target of an interface is under the pointer's current position.
    bool IsPointerOverGameObject() const;

    // Where the per-frame step reads the pointer; it returns false when no pointer is available.
    using PointerSource = std::function<bool(PointerSample&)>;
    void SetPointerSource(PointerSource source) { pointerSource = std::move(source); }
    // The source new event systems start with (the platform input sets it).
    static void SetDefaultPointerSource(PointerSource source);

    // Processes one sample now.
    void ProcessPointer(const PointerSample& sample);
    // The per-frame step: the next queued sample, else one from the source. The executable runs it alone
    // while the game is paused, so the interface still takes the pointer.
    void Step();
    // Queued samples are processed by the next per-frame steps, one per frame, instead of the source.
    void QueuePointer(const PointerSample& sample) { queued.push_back(sample); }

    const PointerEventData& Pointer() const { return pointer; }
    // The position of the last processed sample (or of the source now, when there is one).
    Vector2 PointerPosition() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    PointerEventData pointer;
    Ref<GameObject> selected;
    Ref<GameObject> lastPressed; // for double clicks
    PointerSource pointerSource;
    std::vector<PointerSample> queued;
    bool hasPosition = false;

    void UpdateEnterExit(GameObject* current);
    void Press(GameObject* current);
    void Drag();
    void Release(GameObject* current);
};

} // namespace ec
