/*
 * Polls for a tap each frame, moves the switch-off time ahead on every tap and turns off once play
 * time has passed it.
 */
#include "bonus/ClickBoost.h"

#include "Haptics.h"
#include "Input.h"
#include "Time.h"
#include "economy/MainData.h"
#include "toolkit/DLog.h"
#include "toolkit/PointerOverInterface.h"

namespace ec {

void ClickBoost::Initialize() {
    if (isDebug)
        DLog::D<ClickBoost>("ClickBoost.DebugEnabled");
    SetEnabled(true);
}

bool ClickBoost::IsClicked() const {
    Ref<MainData> data = MainData::Instance();
    if (!data || !data->IsPlaying())
        return false;
    if (IsPointerOverInterface())
        return false;
    if (!Input::GetMouseButtonDown(0))
        return false;
    // The haptic is part of the test, so a second call in the same frame would play it twice.
    Haptics::LightImpact();
    return true;
}

void ClickBoost::Update() {
    if (IsClicked()) {
        // With a duration of 2, taps at 10 and 11 keep it on until 13.
        deactivateTime = Time::time() + activateDuration;
        Activate();
    }
    if (isActivated && deactivateTime < Time::time())
        Deactivate();
}

void ClickBoost::Activate() {
    if (isDebug)
        DLog::D<ClickBoost>("Activate");
    isActivated = true;
}

void ClickBoost::Deactivate() {
    if (isDebug)
        DLog::D<ClickBoost>("Deactivate");
    isActivated = false;
}

} // namespace ec
