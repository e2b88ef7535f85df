#pragma once
// Button: a control that raises onClick when the pointer is pressed and released over it while it is
// interactable. Code adds listeners with onClick.AddListener; scene data binds operations by name.

#include "CanvasEvent.h"
#include "Selectable.h"

namespace ec {

class Button : public Selectable, public IPointerClickHandler {
    EC_COMPONENT(Button, Selectable)

    ClickEvent onClick;

    template <class V>
    void Reflect(V& v) {
        v.Field("onClick", onClick);
        v.Method("Press", &Button::Press);
    }

    // Raises onClick as a click would (nothing when not active or not interactable).
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

} // namespace ec
