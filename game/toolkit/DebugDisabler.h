#pragma once
// DebugDisabler: switches a list of scene objects off and on, for the developer's tooling.

#include "Engine.h"

#include <vector>

namespace ec {

class DebugDisabler : public Behaviour {
    EC_COMPONENT(DebugDisabler, Behaviour)

    std::vector<Ref<GameObject>> m_activePlayModeGOList;

    template <class V>
    void Reflect(V& v) {
        v.Field("m_activePlayModeGOList", m_activePlayModeGOList);
        v.Method("DisableAllObjects", &DebugDisabler::DisableAllObjects);
        v.Method("EnableAllObjects", &DebugDisabler::EnableAllObjects);
    }

    // In list order; entries whose object is gone are passed over.
    void DisableAllObjects();
    void EnableAllObjects();

private:
    void SetAllActive(bool value);
};

} // namespace ec
