#pragma once
// EasyConstrait: moves and turns a main object so that a point inside it (insideObjectTr, usually one of
// its descendants) sits on a controller, offset by posOffset and turned by rotOffset (degrees), every frame.

#include "Engine.h"

namespace ec {

class EasyConstrait : public Behaviour {
    EC_COMPONENT(EasyConstrait, Behaviour)

    Ref<Transform> controllerTr; // the own node when empty
    Ref<Transform> mainObjectTr;
    Ref<Transform> insideObjectTr;
    Vector3 posOffset{0};
    Vector3 rotOffset{0};

    template <class V>
    void Reflect(V& v) {
        v.Field("controllerTr", controllerTr);
        v.Field("mainObjectTr", mainObjectTr);
        v.Field("insideObjectTr", insideObjectTr);
        v.Field("posOffset", posOffset);
        v.Field("rotOffset", rotOffset);
    }

protected:
    void Awake() override {
        if (!controllerTr)
            controllerTr = &transform();
    }
    void Update() override;
};

} // namespace ec
