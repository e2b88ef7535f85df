#include "Button.h"

namespace ec {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    onClick.InvokeFrom(this);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

} // namespace ec
