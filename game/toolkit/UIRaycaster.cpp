/*
 * Each query casts one ray at the current mouse position through Hits, and the IsRaycastedUI
 * overloads reduce the resulting list to a yes or no. The raycaster and event system are static,
 * so all callers share one pair.
 */
#include "toolkit/UIRaycaster.h"

#include "Engine.h"
#include "Input.h"
#include "Log.h"

#include <algorithm>

namespace ec {

void UIRaycaster::InitRaycasters(GraphicRaycaster* gr, EventSystem* es) {
    _raycaster = gr;
    _eventSystem = es;
}

bool UIRaycaster::Hits(std::vector<RaycastResult>& results) {
    // The lookup is repeated on later queries for as long as a reference stays unset.
    if (!_raycaster)
        _raycaster = FindObjectOfType<GraphicRaycaster>();
    if (!_eventSystem)
        _eventSystem = FindObjectOfType<EventSystem>();
    if (!_raycaster) {
        Log::Error("Cant find any graphic raycaster");
        return false;
    }
    if (!_eventSystem) {
        Log::Error("Cant find any event system");
        return false;
    }
    Vector3 pointer = Input::mousePosition();
    _raycaster->Raycast({pointer.x, pointer.y}, results);
    return true;
}

bool UIRaycaster::IsRaycastedUI() {
    std::vector<RaycastResult> results;
    return Hits(results) && !results.empty();
}

bool UIRaycaster::IsRaycastedUI(std::string_view skip) {
    std::vector<RaycastResult> results;
    if (!Hits(results))
        return false;
    // One hit outside the skipped name is enough: skipping "Panel", hits on Panel and Button give
    // true, Panel alone false. Hits without an object don't count.
    return std::any_of(results.begin(), results.end(), [&](const RaycastResult& r) {
        GameObject* go = r.gameObject.Get();
        return go && go->name != skip;
    });
}

bool UIRaycaster::IsRaycastedUI(const std::vector<std::string>& skips) {
    std::vector<RaycastResult> results;
    if (!Hits(results))
        return false;
    // Unlike the search below, this also counts hits whose object is null.
    if (skips.empty())
        return !results.empty();
    return std::any_of(results.begin(), results.end(), [&](const RaycastResult& r) {
        GameObject* go = r.gameObject.Get();
        return go && std::find(skips.begin(), skips.end(), go->name) == skips.end();
    });
}

} // namespace ec
