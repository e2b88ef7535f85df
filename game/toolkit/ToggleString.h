#pragma once
// ToggleString: a named reference to a toggle (see NamedReference.h). The accessors act on the bound
// toggle and require it to be bound.

#include "Toggle.h"
#include "toolkit/NamedReference.h"

namespace ec {

struct ToggleString : NamedReferenceOf<Toggle> {
    bool isOn() const { return Value->IsOn(); }
    void SetIsOn(bool value) const { Value->SetIsOn(value); }
    CanvasEvent<bool>& onValueChanged() const { return Value->onValueChanged; }
    // Replaces the whole event, its run-time listeners included.
    void SetOnValueChanged(CanvasEvent<bool> event) const { Value->onValueChanged = std::move(event); }
};

} // namespace ec
