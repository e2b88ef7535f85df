#pragma once
// MoveLoop: moves its object from point to point of `points` and back to the first, again and again,
// through the move system, turning it by `turn` (Euler degrees) on each leg, and spinning its child
// `spinner` a quarter turn in its parent's space per leg.

#include "Engine.h"

#include <vector>

namespace ec {

class MoveLoop : public Behaviour {
    EC_COMPONENT(MoveLoop, Behaviour)

    std::vector<Vector3> points; // world positions
    float duration = 1.5f;       // seconds per leg
    bool isSmooth = true;
    Vector3 turn{0, 90, 0};
    Ref<Transform> spinner;

    template <class V>
    void Reflect(V& v) {
        v.Field("points", points);
        v.Field("duration", duration);
        v.Field("isSmooth", isSmooth);
        v.Field("turn", turn);
        v.Field("spinner", spinner);
    }

protected:
    void Start() override { NextLeg(); }

private:
    size_t next = 0;
    void NextLeg();
};

} // namespace ec
