#pragma once
// Toggle: an on/off control. A click flips isOn and raises onValueChanged with the new state; graphic
// (the check mark) is shown only while on.

#include "CanvasEvent.h"
#include "Selectable.h"

namespace ec {

class Toggle : public Selectable, public IPointerClickHandler {
    EC_COMPONENT(Toggle, Selectable)

    Ref<Graphic> graphic;
    CanvasEvent<bool> onValueChanged;

    template <class V>
    void Reflect(V& v) {
        v.Field("graphic", graphic);
        v.Field("isOn", isOn);
        v.Field("onValueChanged", onValueChanged);
        v.Method("SetIsOn", &Toggle::SetIsOn);
    }

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    bool isOn = true;

    void Set(bool value, bool notify);
    void ShowGraphic();
};

} // namespace ec
