#pragma once
// InputField: a line of text the player edits. A click focuses it; while focused, typed text (TypeText,
// fed by the platform's text input) and Backspace change it, each change raising onValueChanged, and
// Submit (or a click elsewhere) ends the edit, raising onEndEdit. textComponent shows the text and
// placeholder is shown while the text is empty. characterLimit 0 means no limit (counted in characters).

#include "CanvasEvent.h"
#include "Selectable.h"

#include <string>

namespace ec {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
    EC_COMPONENT(InputField, Selectable)

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    CanvasEvent<std::string> onValueChanged;
    CanvasEvent<std::string> onEndEdit;

    template <class V>
    void Reflect(V& v) {
        v.Field("textComponent", textComponent);
        v.Field("placeholder", placeholder);
        v.Field("characterLimit", characterLimit);
        v.Field("text", text);
        v.Field("onValueChanged", onValueChanged);
        v.Field("onEndEdit", onEndEdit);
        v.Method("SetText", &InputField::SetText);
    }

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void TypeText(const std::string& typed);
    void Backspace();
    void Submit();

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::string text;
    bool focused = false;

    std::string Limited(std::string value) const;
    void Show();
};

} // namespace ec
