#pragma once
// AnimationCycler: every `interval` seconds runs the next animation index (0, 1, ... count - 1, then 0
// again) through the "RunAnim" operation of the first component of its object that has one (an
// AnimationControllEntity or an AnimatorControllEntity).

#include "Engine.h"

namespace ec {

class AnimationCycler : public Behaviour {
    EC_COMPONENT(AnimationCycler, Behaviour)

    float interval = 4; // seconds
    int count = 2;

    template <class V>
    void Reflect(V& v) {
        v.Field("interval", interval);
        v.Field("count", count);
    }

protected:
    void Start() override { RunNext(); }
    void Update() override;

private:
    int index = 0;
    float timer = 0;
    void RunNext();
};

} // namespace ec
