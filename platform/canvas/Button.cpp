/*
 * Plays the click sound and raises onClick, for pointer clicks and direct Press calls alike.
 */
#include "Button.h"

#include "Sound.h"

namespace ec {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    Sound::Play("button");
    onClick.InvokeFrom(this);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

} // namespace ec
