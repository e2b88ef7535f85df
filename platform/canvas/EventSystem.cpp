/*
 * Drives interface events from pointer samples. Step takes a queued sample, or else one from the
 * source, and ProcessPointer hit-tests it, then updates enter and exit, press, drag and release in
 * that order. Those stages share one PointerEventData: Press records the pressed and draggable
 * objects, and Drag and Release act on them and clear them. Current caches the active event system
 * for callers elsewhere.
 */
#include "EventSystem.h"

#include "Canvas.h"
#include "EventDispatch.h"
#include "GraphicRaycaster.h"
#include "PointerHandlers.h"
#include "Time.h"

#include <algorithm>

namespace ec {

namespace {
// A static inside the function is built on first use, so the order in which source files are
// initialised does not matter.
EventSystem::PointerSource& DefaultSource() {
    static EventSystem::PointerSource source;
    return source;
}

Ref<EventSystem>& CurrentRef() {
    static Ref<EventSystem> current;
    return current;
}

// False when either argument is null, which makes UpdateEnterExit treat a missing old or new
// object as sharing no ancestors.
bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* go) {
    for (; go; go = go->Parent())
        if (go == ancestor)
            return true;
    return false;
}
} // namespace

EventSystem* EventSystem::Current() {
    EventSystem* es = CurrentRef().Get();
    if (es && es->IsActiveAndEnabled())
        return es;
    // Every control asks each frame; without an event system, search the scenes once per frame only.
    static int searchedFrame = -1;
    // The engine is compared as well as the frame, so a fresh engine at the same frame number does
    // not inherit an earlier empty search.
    static const Engine* searchedEngine = nullptr;
    int frame = Time::frameCount();
    if (!es && searchedFrame == frame && searchedEngine == &Engine::Current())
        return nullptr;
    searchedFrame = frame;
    searchedEngine = &Engine::Current();
    es = nullptr;
    for (EventSystem* candidate : FindObjectsOfType<EventSystem>())
        if (candidate->IsEnabled()) {
            es = candidate;
            break;
        }
    CurrentRef() = es;
    return es;
}

void EventSystem::SetDefaultPointerSource(PointerSource source) {
    DefaultSource() = std::move(source);
}

void EventSystem::Awake() {
    // A source set before Awake is kept; otherwise the default is copied, so changing the default
    // later leaves this instance as it is.
    if (!pointerSource)
        pointerSource = DefaultSource();
    selected = firstSelectedGameObject;
}

void EventSystem::OnEnable() {
    // An event system that is already current is not displaced by one enabled later.
    if (!CurrentRef())
        CurrentRef() = this;
}

void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const {
    results.clear();
    // Canvases drawn later lie on top: ask them first, then order by sorting order keeping that.
    auto canvases = Canvas::ActiveRootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (auto* r = (*it)->gameObject().GetComponent<GraphicRaycaster>(); r && r->IsActiveAndEnabled())
            r->Raycast(screenPosition, results);
    // Stability matters here: hits with orders 0, 5, 0 become 5, 0, 0, and the two zeros stay in
    // the order the reversed canvas walk gave them.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return a.sortingOrder > b.sortingOrder;
    });
}

Vector2 EventSystem::PointerPosition() const {
    PointerSample s;
    // While samples are queued the source is not asked, so the answer is the last processed
    // position and not the live pointer.
    if (queued.empty() && pointerSource && pointerSource(s))
        return s.position;
    return pointer.position;
}

bool EventSystem::IsPointerOverGameObject() const {
    std::vector<RaycastResult> hits;
    RaycastAll(PointerPosition(), hits);
    return !hits.empty();
}

void EventSystem::Update() {
    Step();
}

void EventSystem::Step() {
    PointerSample s;
    if (!queued.empty()) {
        s = queued.front();
        queued.erase(queued.begin());
    } else if (!pointerSource || !pointerSource(s)) {
        // With no sample nothing is processed, so hover, press and drag state stay as they were.
        return;
    }
    ProcessPointer(s);
}

void EventSystem::ProcessPointer(const PointerSample& sample) {
    PointerEventData& e = pointer;
    // Taken before the position is overwritten: from (10, 10) to (13, 14) gives (3, 4). The first
    // sample has nothing to compare with and gets zero.
    e.delta = hasPosition ? sample.position - e.position : Vector2(0);
    e.position = sample.position;
    hasPosition = true;

    std::vector<RaycastResult> hits;
    RaycastAll(sample.position, hits);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* current = e.pointerCurrentRaycast.gameObject.Get();

    // Runs before the press, so an object that the pointer jumps onto and presses in one sample is
    // entered first.
    UpdateEnterExit(current);
    if (sample.pressed)
        Press(current);
    // A sample that releases does not drag. One that is both pressed and released runs Press and
    // Release together, a whole click in one step.
    if (sample.held && !sample.released)
        Drag();
    if (sample.released)
        Release(current);
}

void EventSystem::UpdateEnterExit(GameObject* current) {
    PointerEventData& e = pointer;
    GameObject* old = e.pointerEnter.Get();
    if (old == current)
        return;
    // Exits go to the objects left behind, enters to the ones newly under the pointer; the common
    // ancestors stay entered.
    std::vector<Ref<GameObject>> leaving, entering;
    // Both lists are complete before any handler runs, since handlers may change the hierarchy.
    // Moving from C in A/B/C to D in A/D, C and then B leave, D enters and A is untouched.
    for (GameObject* go = old; go; go = go->Parent())
        if (!IsAncestorOrSelf(go, current))
            leaving.emplace_back(go);
    for (GameObject* go = current; go; go = go->Parent())
        if (!IsAncestorOrSelf(go, old))
            entering.emplace_back(go);
    e.pointerEnter = current;
    for (auto& go : leaving)
        events::Execute<IPointerExitHandler>(go.Get(), "OnPointerExit",
                                             [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    // The list was gathered from the inside out, so walking it backwards enters the outermost
    // object first.
    for (auto it = entering.rbegin(); it != entering.rend(); ++it)
        events::Execute<IPointerEnterHandler>(it->Get(), "OnPointerEnter",
                                              [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void EventSystem::Press(GameObject* current) {
    PointerEventData& e = pointer;
    // These resets come before the down handlers, which so see this press and not leftovers of the
    // last; click count, pressed object and drag object are set only after them.
    e.eligibleForClick = true;
    e.delta = Vector2(0);
    e.dragging = false;
    e.used = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;

    // Pressing outside the selected object drops the selection; a control pressed selects itself.
    if (GameObject* sel = selected.Get(); sel && !IsAncestorOrSelf(sel, current))
        selected = nullptr;

    // Follows the dropping of the selection, so a handler that selects its own object is not
    // undone.
    GameObject* pressed = events::ExecuteHierarchy<IPointerDownHandler>(
        current, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    if (!pressed)
        pressed = events::FindHandlerObject<IPointerClickHandler>(current);

    double now = Time::time();
    // With a limit of 0.3, presses at 1.0, 1.2 and 1.4 seconds on one object count 1, 2, 3,
    // because clickTime moves with each press; another at 1.8 starts again at 1. A press on
    // nothing counts 1.
    if (pressed && pressed == lastPressed.Get() && now - e.clickTime < doubleClickTime)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    lastPressed = pressed;

    e.pointerPress = pressed;
    e.rawPointerPress = current;
    // Looked up separately from the pressed object, so a button inside a draggable list can be
    // pressed while the list is what drags.
    e.pointerDrag = events::FindHandlerObject<IDragHandler>(current);
}

void EventSystem::Drag() {
    PointerEventData& e = pointer;
    GameObject* drag = e.pointerDrag.Get();
    if (!drag)
        return;
    if (!e.dragging) {
        float moved = glm::length(e.position - e.pressPosition);
        // Distance is measured from the press, not from the last sample, so slow movement adds up:
        // at a threshold of 10, 6 pixels wait and 10 begin the drag.
        if (e.useDragThreshold && moved < dragThreshold)
            return;
        if (!e.useDragThreshold && moved == 0)
            return;
        events::Execute<IBeginDragHandler>(drag, "OnBeginDrag",
                                           [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
    }
    // Holding still sends no OnDrag; the sample that begins a drag carries on to here and can send
    // its first one.
    if (!e.IsPointerMoving())
        return;
    // A press that turned into a drag on another object is no longer a click.
    if (GameObject* pressed = e.pointerPress.Get(); pressed && pressed != drag) {
        // The pressed object gets its pointer-up now. Clearing pointerPress afterwards keeps
        // Release from sending a second one.
        events::Execute<IPointerUpHandler>(pressed, "OnPointerUp",
                                           [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    events::Execute<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(GameObject* current) {
    PointerEventData& e = pointer;
    GameObject* pressed = e.pointerPress.Get();
    events::Execute<IPointerUpHandler>(pressed, "OnPointerUp",
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Found from what is under the pointer now, so releasing over a child of the pressed button
    // still clicks it, and releasing elsewhere does not.
    GameObject* clickHandler = events::FindHandlerObject<IPointerClickHandler>(current);
    if (pressed && pressed == clickHandler && e.eligibleForClick)
        events::Execute<IPointerClickHandler>(clickHandler, "OnPointerClick",
                                              [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    // Sent only if the drag passed its threshold, so OnEndDrag follows an OnBeginDrag.
    if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        events::Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // Cleared last, so the handlers above still see the press; lastPressed and clickTime survive
    // for the next press to compare.
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.dragging = false;
}

} // namespace ec
