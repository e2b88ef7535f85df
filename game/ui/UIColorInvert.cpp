/*
 * Flashes an image by animating one float of its material. Blink raises the value, a short pause
 * follows, and StartFall lowers it; the phase member tells each repeated action whether to go on.
 * Update either starts blinks on a timer or passes outside changes of the value to the material.
 */
#include "ui/UIColorInvert.h"

#include "Log.h"
#include "Random.h"
#include "Shader.h"
#include "Time.h"
#include "toolkit/CoroutineActions.h"

namespace ec {

void UIColorInvert::Awake() {
    if (!image)
        image = gameObject().GetComponent<Image>();
    if (!image) {
        Log::Error("UIColorInvert on " + gameObject().name + ": no image to flash");
        return;
    }
    if (image->material) {
        // Copied so that the flash does not show on other images using the same material.
        material = std::make_shared<Material>(*image->material);
    } else {
        // Without an authored material the flashing shader is taken by name.
        std::shared_ptr<Shader> shader = Shader::Find("UI/OverrideWhite");
        material = std::make_shared<Material>(shader ? shader : Shader::Find("UI/Default"));
    }
    image->material = material;
    // Both start from the material's own number, so the first Update sees no change to write.
    value = oldValue = material->GetFloat(kOverrideWhite);
    // The first blink also waits for a random pause instead of coming at once.
    if (isSelfAnimated)
        time = Time::time() + NextPause();
}

float UIColorInvert::NextPause() const {
    return Random::Range(randomDelay.x, randomDelay.y);
}

void UIColorInvert::Write() {
    if (material)
        material->SetFloat(kOverrideWhite, value);
}

void UIColorInvert::Update() {
    if (!isSelfAnimated) {
        if (value != oldValue) {
            oldValue = value;
            Write();
        }
        return;
    }
    if (time < Time::time()) {
        time = Time::time() + NextPause();
        Blink();
    }
}

void UIColorInvert::OnPointerDown(PointerEventData& /*e*/) {
    if (!isClickable)
        return;
    // Restarts the pause, so a timed blink does not follow right after a press.
    time = Time::time() + NextPause();
    Blink();
}

void UIColorInvert::Blink() {
    Ref<UIColorInvert> self = this;
    // Set before the action is scheduled, because its condition reads the phase.
    phase = Phase::Rise;
    CoroutineActions::DoActionUntilConditionIsTrue(
        kRoutineId, [self] { return self && self->phase == Phase::Rise; },
        [self] {
            UIColorInvert& w = *self;
            // At blinkSpeed 5 and 0.02 s frames each step is 0.1, so a rise from 0 takes about ten
            // frames.
            w.value += Time::deltaTime() * w.blinkSpeed;
            if (w.value >= 1) {
                w.value = 1;
                // Ends the rise; the fall is started by the delayed action, not by this one.
                w.phase = Phase::None;
                CoroutineActions::ExecuteAction(kPeakPause, [self] {
                    if (self)
                        self->StartFall();
                });
            }
            w.Write();
        });
}

void UIColorInvert::StartFall() {
    Ref<UIColorInvert> self = this;
    phase = Phase::Fall;
    CoroutineActions::DoActionUntilConditionIsTrue(
        kRoutineId, [self] { return self && self->phase == Phase::Fall; },
        [self] {
            UIColorInvert& w = *self;
            w.value -= Time::deltaTime() * w.blinkSpeed;
            if (w.value <= 0) {
                // Clamped so that an overshooting last step still ends at exactly 0.
                w.value = 0;
                w.phase = Phase::None;
            }
            w.Write();
        });
}

} // namespace ec
