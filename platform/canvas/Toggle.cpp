/*
 * Keeps the on/off state and the opacity of the check mark in step, telling listeners only after
 * both have changed.
 */
#include "Toggle.h"

namespace ec {

void Toggle::Set(bool value, bool notify) {
    if (value == isOn)
        return;
    isOn = value;
    ShowGraphic();
    if (notify)
        onValueChanged.InvokeFrom(this, isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) {
        Color t = g->Tint();
        t.a = isOn ? 1.0f : 0.0f;
        g->SetTint(t);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // The reflected field can set isOn without passing through Set.
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable())
        SetIsOn(!isOn);
}

} // namespace ec
