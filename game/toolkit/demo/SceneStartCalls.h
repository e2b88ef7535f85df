#pragma once
// SceneStartCalls: runs named operations written in scene data once, on the first frame (for example the
// waypoint system's BuildPath or a path finder's set-up), so that a scene file can drive the tooling
// operations a developer would otherwise call by hand.

#include "CanvasEvent.h"
#include "Engine.h"

namespace ec {

class SceneStartCalls : public Behaviour {
    EC_COMPONENT(SceneStartCalls, Behaviour)

    CanvasEvent<> onStart;

    template <class V>
    void Reflect(V& v) {
        v.Field("onStart", onStart);
    }

protected:
    void Start() override { onStart.Invoke(); }
};

} // namespace ec
