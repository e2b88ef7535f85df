#pragma once
// Slider: a value between minValue and maxValue (clamped, optionally whole numbers) shown by stretching
// fillRect from the start edge to the value and placing handleRect at it, both by their anchors inside
// their parent rectangle. Pressing or dragging inside the slider sets the value from the pointer.
// onValueChanged runs whenever the value changes through SetValue or the pointer.

#include "CanvasEvent.h"
#include "RectTransform.h"
#include "Selectable.h"

namespace ec {

class Slider : public Selectable, public IDragHandler {
    EC_COMPONENT(Slider, Selectable)

    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    CanvasEvent<float> onValueChanged;

    template <class V>
    void Reflect(V& v) {
        v.Field("fillRect", fillRect);
        v.Field("handleRect", handleRect);
        v.Field("direction", direction);
        v.Field("minValue", minValue);
        v.Field("maxValue", maxValue);
        v.Field("wholeNumbers", wholeNumbers);
        v.Field("value", value);
        v.Field("onValueChanged", onValueChanged);
        v.Method("SetValue", &Slider::SetValue);
    }

    float Value() const { return value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    bool WholeNumbers() const { return wholeNumbers; }
    Direction GetDirection() const { return direction; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);
    void SetDirection(Direction d);
    // The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;

    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& e);
    int Axis() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
};

template <>
struct EnumNames<Slider::Direction> {
    static constexpr std::array<std::pair<int, const char*>, 4> values{
        {{0, "LeftToRight"}, {1, "RightToLeft"}, {2, "BottomToTop"}, {3, "TopToBottom"}}};
};

} // namespace ec
