#pragma once
// EarningItem: the money pop-up created where money was earned: it shows the amount (FormatK with its
// defaults), plays its "Show" animation and removes its object one second later. The effects manager
// clones the pop-up template and calls SetAndShow.

#include "Animator.h"
#include "Engine.h"
#include "Text.h"

namespace ec {

class EarningItem : public Behaviour {
    EC_COMPONENT(EarningItem, Behaviour)

    Ref<Text> earnText;
    // Has a state "Show".
    Ref<Animator> animator;

    template <class V>
    void Reflect(V& v) {
        v.Field("earnText", earnText);
        v.Field("animator", animator);
    }

    // Seconds the pop-up stays.
    static constexpr float kLifetime = 1;

    void SetAndShow(double moneyEarn);
};

} // namespace ec
