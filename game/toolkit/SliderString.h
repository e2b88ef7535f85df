#pragma once
// SliderString: a named reference to a slider (see NamedReference.h). The accessors act on the bound
// slider and require it to be bound.

#include "Slider.h"
#include "toolkit/NamedReference.h"

namespace ec {

struct SliderString : NamedReferenceOf<Slider> {
    float value() const { return Value->Value(); }
    void SetValue(float v) const { Value->SetValue(v); }
    CanvasEvent<float>& onValueChanged() const { return Value->onValueChanged; }
    // Replaces the whole event, its run-time listeners included.
    void SetOnValueChanged(CanvasEvent<float> event) const { Value->onValueChanged = std::move(event); }
};

} // namespace ec
