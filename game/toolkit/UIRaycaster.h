#pragma once
// UIRaycaster: whether the pointer (Input::mousePosition) is over an interface element, optionally
// ignoring elements by object name. It uses the hit tester and event dispatcher set with InitRaycasters,
// or else the first active ones of the loaded scenes, found at the first query and kept; without them a
// query logs "Cant find any graphic raycaster" (or "... event system") and answers false.

#include "EventSystem.h"
#include "GraphicRaycaster.h"

#include <string>
#include <string_view>
#include <vector>

namespace ec {

class UIRaycaster {
public:
    static void InitRaycasters(GraphicRaycaster* gr, EventSystem* es);
    static bool IsRaycastedUI();
    // True when an element whose object is not named skip is under the pointer.
    static bool IsRaycastedUI(std::string_view skip);
    // True when an element whose object name is not in skips is under the pointer (any element when the
    // list is empty).
    static bool IsRaycastedUI(const std::vector<std::string>& skips);

private:
    static inline Ref<GraphicRaycaster> _raycaster;
    static inline Ref<EventSystem> _eventSystem;

    // The elements under the pointer, topmost first; false when the hit tester or dispatcher is missing.
    static bool Hits(std::vector<RaycastResult>& results);
};

} // namespace ec
