/*
 * Keeps the edited string, its length limit and the focus flag in step with the two graphics that
 * show them. Typing and backspacing go through SetText, which cuts the value to the limit, stops
 * if nothing changed, and refreshes the display before raising the event. Focus is cleared in
 * Submit alone, so an edit ends the same way by call, by disabling or by a lost selection.
 */
#include "InputField.h"

#include "EventSystem.h"
#include "GameObject.h"
#include "Text.h"

namespace ec {

namespace {
// Characters of UTF-8 text: bytes that do not continue a sequence.
size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}
} // namespace

std::string InputField::Limited(std::string value) const {
    if (characterLimit <= 0 || CharCount(value) <= static_cast<size_t>(characterLimit))
        return value;
    size_t n = 0, i = 0;
    for (; i < value.size(); ++i) {
        if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80) {
            // Stops at the first byte of the character over the limit, so no character is split:
            // with limit 2, "aéb" (4 bytes) keeps its first 3.
            if (n == static_cast<size_t>(characterLimit))
                break;
            ++n;
        }
    }
    value.resize(i);
    return value;
}

void InputField::SetText(std::string value) {
    value = Limited(std::move(value));
    if (value == text)
        return;
    text = std::move(value);
    Show();
    onValueChanged.InvokeFrom(this, text);
}

void InputField::SetTextWithoutNotify(std::string value) {
    text = Limited(std::move(value));
    Show();
}

void InputField::ActivateInputField() {
    if (IsActiveAndEnabled() && IsInteractable())
        focused = true;
}

void InputField::TypeText(const std::string& typed) {
    if (focused)
        SetText(text + typed);
}

void InputField::Backspace() {
    if (!focused || text.empty())
        return;
    std::string t = text;
    size_t i = t.size() - 1;
    // Steps back over continuation bytes to the lead byte, so a multi-byte character goes as a
    // whole.
    while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80)
        --i;
    t.resize(i);
    SetText(std::move(t));
}

void InputField::Submit() {
    if (!focused)
        return;
    // Cleared before the event, so a listener that submits again or disables the field does not
    // raise it twice.
    focused = false;
    onEndEdit.InvokeFrom(this, text);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::Show() {
    if (Text* t = textComponent.Get())
        t->text = text;
    if (Graphic* p = placeholder.Get()) {
        Color c = p->Tint();
        c.a = text.empty() ? 1.0f : 0.0f;
        p->SetTint(c);
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    Submit();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    // Losing the selection (a press elsewhere) ends the edit.
    if (focused)
        if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() != &gameObject())
            Submit();
}

} // namespace ec
