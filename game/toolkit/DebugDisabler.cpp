#include "toolkit/DebugDisabler.h"

namespace ec {

void DebugDisabler::DisableAllObjects() {
    SetAllActive(false);
}

void DebugDisabler::EnableAllObjects() {
    SetAllActive(true);
}

void DebugDisabler::SetAllActive(bool value) {
    // By index and through handles: a switched object's hooks may change the list or destroy an entry.
    for (size_t i = 0; i < m_activePlayModeGOList.size(); ++i)
        if (GameObject* go = m_activePlayModeGOList[i].Get())
            go->SetActive(value);
}

} // namespace ec
