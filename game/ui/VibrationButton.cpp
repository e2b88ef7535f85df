/*
 * Connects three optional buttons to the switch and keeps the drop-down, the visible half and the
 * setting in step.
 */
#include "ui/VibrationButton.h"

#include "economy/MainData.h"

namespace ec {

namespace {
template <class Fn>
void Listen(const Ref<Button>& target, Ref<VibrationButton> self, Fn fn) {
    if (!target)
        return;
    // The listener tests its Ref at each click, so a button that outlives this component does
    // nothing.
    target->onClick.AddListener([self, fn] {
        if (VibrationButton* vb = self.Get())
            (vb->*fn)();
    });
}

void ShowObject(const Ref<Button>& button, bool value) {
    button->gameObject().SetActive(value);
}
} // namespace

void VibrationButton::Awake() {
    Ref<VibrationButton> self = this;
    Listen(button, self, &VibrationButton::ToggleSettings);
    Listen(buttonOff, self, &VibrationButton::TurnVibrationOff);
    Listen(buttonOn, self, &VibrationButton::TurnVibrationOn);
}

void VibrationButton::ToggleSettings() {
    isOpenedSettings = !isOpenedSettings;
    if (!isOpenedSettings) {
        animator->Play(kHideState);
        return;
    }
    animator->Play(kShowState);
    // Read afresh at each opening, so a change made elsewhere is picked up. Closing returns
    // earlier and leaves both halves as they are.
    bool vibration = MainData::Instance()->isVibration;
    ShowObject(buttonOff, vibration);
    ShowObject(buttonOn, !vibration);
}

void VibrationButton::TurnVibrationOff() {
    // The two halves swap together, so exactly one stays active.
    ShowObject(buttonOff, false);
    ShowObject(buttonOn, true);
    MainData::Instance()->isVibration = false;
}

void VibrationButton::TurnVibrationOn() {
    ShowObject(buttonOn, false);
    ShowObject(buttonOff, true);
    MainData::Instance()->isVibration = true;
}

} // namespace ec
