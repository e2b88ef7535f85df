/*
 * Moves a shown amount towards a stored one, a step per frame.
 */
#include "ui/SetValueWithAnim.h"

#include "Time.h"
#include "economy/CacheUtil.h"
#include "ui/GenericUI.h"

namespace ec {

void SetValueWithAnim::Update() {
    double target = CacheUtil::Get(valueName, 0.0);
    if (target == curValue)
        return;
    // With a gap of 100, animSpeed 0.1 and a frame of 0.02 s, the step is 100 * 0.1 * 0.02 = 0.2.
    currentValue = curValue + (target - curValue) * animSpeed * Time::deltaTime();
    if (valueText)
        valueText->text = GenericUI::FormatMoney(currentValue);
    curValue = currentValue;
}

} // namespace ec
