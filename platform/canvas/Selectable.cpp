/*
 * Derives one state from the pointer flags, the selection and interactability, and lets Update
 * move the tint and the press scale towards it frame by frame. The pointer handlers record flags,
 * and a press also selects the object; none of them touches the display. Enabling captures the
 * rest scale and snaps the tint, and disabling undoes both effects.
 */
#include "Selectable.h"

#include "CanvasGroup.h"
#include "EventSystem.h"
#include "GameObject.h"
#include "Time.h"

#include <cmath>

namespace ec {

namespace {
Color MoveTowards(Color from, Color to, float step) {
    auto m = [step](float a, float b) {
        return Mathf::MoveTowards(a, b, step);
    };
    return {m(from.r, to.r), m(from.g, to.g), m(from.b, to.b), m(from.a, to.a)};
}
} // namespace

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::For(gameObject()).interactable;
}

// The order of the tests is the priority. Pressed needs the pointer inside as well as down, so
// sliding off a held control leaves Pressed, and sliding back while still holding returns to it.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable())
        return State::Disabled;
    if (IsPressed())
        return State::Pressed;
    if (pointerInside)
        return State::Highlighted;
    if (EventSystem* es = EventSystem::Current(); es && es->CurrentSelectedGameObject() == &gameObject())
        return State::Selected;
    return State::Normal;
}

Color Selectable::TargetTint() const {
    Color c;
    switch (CurrentState()) {
    case State::Normal:
        c = colors.normalColor;
        break;
    case State::Highlighted:
        c = colors.highlightedColor;
        break;
    case State::Pressed:
        c = colors.pressedColor;
        break;
    case State::Selected:
        c = colors.selectedColor;
        break;
    case State::Disabled:
        c = colors.disabledColor;
        break;
    }
    float k = colors.colorMultiplier;
    return {std::fmin(c.r * k, 1.0f), std::fmin(c.g * k, 1.0f), std::fmin(c.b * k, 1.0f),
            std::fmin(c.a * k, 1.0f)};
}

// The comparison must precede the write, or a scale set by others would be lost. With a rest of 2
// and factor 0.95 this writes 1.9; if an animation then sets 1, the next call takes 1 as the rest
// and writes 0.95.
void Selectable::ApplyScale(float factor) {
    Transform& t = transform();
    if (t.LocalScale() != writtenScale)
        restScale = t.LocalScale(); // someone else set the scale: that is the new rest
    scaleFactor = factor;
    writtenScale = restScale * factor;
    t.SetLocalScale(writtenScale);
}

void Selectable::Awake() {
    if (!targetGraphic)
        targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    writtenScale = restScale = transform().LocalScale();
    scaleFactor = 1;
    SnapToState();
}

void Selectable::OnDisable() {
    // Cleared here so that the control does not come back pressed or highlighted when it is
    // enabled again.
    pointerDown = pointerInside = false;
    if (scaleFactor != 1)
        ApplyScale(1);
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint)
        g->SetTint(Color::White());
}

void Selectable::SnapToState() {
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint)
        g->SetTint(TargetTint());
}

void Selectable::Update() {
    float dt = Time::deltaTime();
    float duration = colors.fadeDuration;
    if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) {
        Color target = TargetTint();
        if (g->Tint() != target)
            g->SetTint(duration > 0 ? MoveTowards(g->Tint(), target, dt / duration) : target);
    }
    float wanted = IsPressed() && IsInteractable() ? pressedScale : 1.0f;
    if (scaleFactor != wanted) {
        // Scaling the step by the span makes the press last fadeDuration whatever its depth: 0.95
        // gives a span of 0.05, so at duration 0.1 and dt 0.02 the step is 0.01, five frames in
        // all.
        float span = std::fabs(1.0f - pressedScale);
        float step = duration > 0 && span > 0 ? span * dt / duration : 1.0f;
        ApplyScale(Mathf::MoveTowards(scaleFactor, wanted, step));
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    pointerDown = true;
    if (EventSystem* es = EventSystem::Current())
        es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
}

} // namespace ec
