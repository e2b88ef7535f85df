#pragma once
// Selectable: the base of the controls (button, slider, toggle, input field). It tracks whether the
// pointer is over it and pressing it, and shows the state on its target graphic: a colour tint fading
// between the ColorBlock's colours, and a press scale that shrinks the control's object slightly while
// it is held. The scale is a multiplier on whatever scale the object has (animations and hiding by scale
// 0 keep working); when the control rests it does not touch the transform at all.

#include "ColorBlock.h"
#include "FieldTraits.h"
#include "Graphic.h"
#include "PointerHandlers.h"

namespace ec {

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    EC_COMPONENT(Selectable, Behaviour)

    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // Scale of the object while pressed; 1 turns the scale feedback off.
    float pressedScale = 0.95f;
    Ref<Graphic> targetGraphic;

    template <class V>
    void Reflect(V& v) {
        v.Field("interactable", interactable);
        v.Field("transition", transition);
        v.Field("colors", colors);
        v.Field("pressedScale", pressedScale);
        v.Field("targetGraphic", targetGraphic);
    }

    // Interactable itself and allowed by every canvas group above it.
    bool IsInteractable() const;
    State CurrentState() const;
    bool IsPressed() const { return pointerDown && pointerInside; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Shows the current state at once, without fading.
    void SnapToState();

private:
    bool pointerDown = false;
    bool pointerInside = false;
    float scaleFactor = 1;   // the press scale now applied on top of the rest scale
    Vector3 writtenScale{1}; // what this control last wrote, to notice scale changes by others
    Vector3 restScale{1};

    Color TargetTint() const;
    void ApplyScale(float factor);
};

template <>
struct EnumNames<Selectable::Transition> {
    static constexpr std::array<std::pair<int, const char*>, 2> values{{{0, "None"}, {1, "ColorTint"}}};
};

} // namespace ec
