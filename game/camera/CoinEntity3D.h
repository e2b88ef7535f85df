#pragma once
// CoinEntity3D: a single 3D coin that plays its "Show" animation, rises along world up and removes itself
// after its time. One number, `speed`, drives both the animation's playback speed and the rise (world
// units per second).

#include "Animator.h"
#include "Engine.h"

namespace ec {

class CoinEntity3D : public Behaviour {
    EC_COMPONENT(CoinEntity3D, Behaviour)

    // Has a state "Show".
    Ref<Animator> animator;
    float speed = 1;

    template <class V>
    void Reflect(V& v) {
        v.Field("animator", animator);
        v.Field("speed", speed);
    }

    // size: local scale on every axis; duration: seconds before the coin removes itself.
    void Run(float size, float _speed, float duration);

protected:
    void Update() override;
};

} // namespace ec
