#pragma once
// VibrationButton: the vibration switch in the settings drop-down. `button` opens and closes the
// drop-down (its state machine plays "Show" and "Hide"); opening it shows the switch half that turns the
// current setting off: buttonOff while vibration is on, buttonOn while it is off. The two halves flip the
// main data's isVibration in memory only (the stored "isVibration" is the game manager's to write).

#include "Animator.h"
#include "Button.h"
#include "TypeInfo.h"

#include <string_view>

namespace ec {

class VibrationButton : public Behaviour {
    EC_COMPONENT(VibrationButton, Behaviour)

    static constexpr std::string_view kShowState = "Show";
    static constexpr std::string_view kHideState = "Hide";

    Ref<Button> button;
    Ref<Button> buttonOn;
    Ref<Button> buttonOff;
    Ref<Animator> animator;
    bool isOpenedSettings = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("button", button);
        v.Field("buttonOn", buttonOn);
        v.Field("buttonOff", buttonOff);
        v.Field("animator", animator);
    }

    void ToggleSettings();
    void TurnVibrationOff();
    void TurnVibrationOn();

protected:
    void Awake() override;
};

} // namespace ec
