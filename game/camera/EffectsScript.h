#pragma once
// EffectsScript: the floating money label ("+1.50k") that rises along world up and removes itself after
// its time. The effects manager clones the label template and calls SetUp.

#include "Engine.h"
#include "Text.h"

namespace ec {

class EffectsScript : public Behaviour {
    EC_COMPONENT(EffectsScript, Behaviour)

    // Seconds before the label removes itself.
    float existTime = 1;
    // Rise, world units per second.
    float moveSpeed = 1;
    Ref<Text> moneyText;

    template <class V>
    void Reflect(V& v) {
        v.Field("existTime", existTime);
        v.Field("moveSpeed", moveSpeed);
        v.Field("moneyText", moneyText);
    }

    void SetUp(double money, float _existTime, float _moveSpeed);

protected:
    void Update() override;
};

} // namespace ec
