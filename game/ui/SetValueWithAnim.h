#pragma once
// SetValueWithAnim: a label that counts smoothly towards a stored double (the money under "money"). Every
// frame it closes the fraction animSpeed of the remaining gap per second (an exponential approach) and
// writes the value as a money amount; a frame whose target equals the shown value does nothing. It starts
// from 0 on its first frame, so the label counts up to the stored amount when the game opens.

#include "Text.h"
#include "TypeInfo.h"

#include <string>

namespace ec {

class SetValueWithAnim : public Behaviour {
    EC_COMPONENT(SetValueWithAnim, Behaviour)

    // The key of the stored double (read through the stored-value cache, default 0).
    std::string valueName;
    // May be absent.
    Ref<Text> valueText;
    float animSpeed = 0.1f;
    double currentValue = 0;
    double curValue = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("valueName", valueName);
        v.Field("valueText", valueText);
        v.Field("animSpeed", animSpeed);
    }

protected:
    void Start() override { curValue = 0; }
    void Update() override;
};

} // namespace ec
