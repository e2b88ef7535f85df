/*
 * Keeps a value within its range and mirrors it into the anchors of the fill and the handle.
 * Changes from code and from the pointer meet in Set, which clamps, stores, redraws and then
 * notifies. Pointer positions become a fraction along the track first, and the direction decides
 * the axis and whether that fraction is flipped.
 */
#include "Slider.h"

#include "GameObject.h"
#include "PointerEventData.h"
#include "RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace ec {

// NaN and infinity become minValue. The bounds are sorted for the clamp, so a minValue above
// maxValue is accepted.
float Slider::ClampValue(float v) const {
    if (!Mathf::IsFinite(v))
        v = minValue;
    v = Mathf::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    float clamped = ClampValue(v);
    if (clamped == value)
        return;
    // Stored and shown before listeners run, so a listener sees the new value, and one that sets
    // the same value again stops at the comparison above.
    value = clamped;
    UpdateVisuals();
    if (notify)
        onValueChanged.InvokeFrom(this, value);
}

void Slider::SetMinValue(float v) {
    minValue = v;
    Set(value, true);
    // Needed even when Set returns early, because the fraction depends on the range: value 5 moves
    // from 0.5 to 0.25 when maxValue goes from 10 to 20.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers = v;
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    direction = d;
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (minValue == maxValue)
        return 0;
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(n)));
}

void Slider::UpdateVisuals() {
    int axis = Axis();
    float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo(0), hi(1);
        if (Reversed())
            lo[axis] = 1 - n;
        else
            hi[axis] = n;
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo(0), hi(1);
        lo[axis] = hi[axis] = Reversed() ? 1 - n : n;
        handle->SetAnchorMin(lo);
        handle->SetAnchorMax(hi);
    }
}

void Slider::Awake() {
    Selectable::Awake();
    // Assigned directly, so correcting loaded data raises no onValueChanged.
    value = ClampValue(value); // scene data may hold a value outside the range
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::SetFromPointer(const PointerEventData& e) {
    // The fill's (or handle's) parent is the track the value runs along.
    RectTransform* track = nullptr;
    if (RectTransform* f = fillRect.Get())
        track = f->ParentRectTransform();
    if (!track)
        if (RectTransform* h = handleRect.Get())
            track = h->ParentRectTransform();
    if (!track)
        track = gameObject().GetComponent<RectTransform>();
    if (!track)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position, local))
        return;
    Rect r = track->GetRect();
    int axis = Axis();
    float size = axis == 0 ? r.width : r.height;
    if (size <= 0)
        return;
    // Measured from the rectangle's minimum edge, since local coordinates need not start there. In
    // a track from -50 to 50, local 25 gives 0.75, or 0.25 when reversed.
    float n = Mathf::Clamp01((local[axis] - r.Min()[axis]) / size);
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    e.useDragThreshold = false;
    SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsActiveAndEnabled() && IsInteractable())
        SetFromPointer(e);
}

} // namespace ec
