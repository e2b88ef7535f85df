#pragma once
// DebugToolAdapter: lets a button of any scene reach the one surviving DebugTool.

#include "Engine.h"

namespace ec {

class DebugToolAdapter : public Behaviour {
    EC_COMPONENT(DebugToolAdapter, Behaviour)

    template <class V>
    void Reflect(V& v) {
        v.Method("LoadScene0", &DebugToolAdapter::LoadScene0);
        v.Method("LoadScene1", &DebugToolAdapter::LoadScene1);
    }

    // Throw NullReferenceError when no DebugTool exists.
    void LoadScene0();
    void LoadScene1();
};

} // namespace ec
