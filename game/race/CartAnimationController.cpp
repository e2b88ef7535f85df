/*
 * Feeds the cart's wheel speed, drift and braking state into its animator, and eases the drift
 * back to straight after braking.
 */
#include "race/CartAnimationController.h"

#include "Animator.h"

namespace ec {

void CartAnimationController::Awake() {
    animator = gameObject().GetComponent<Animator>();
    if (!animator)
        throw NullReferenceError("");
}

void CartAnimationController::UpdateWhellsSpeedAnimation(float speed) {
    animator->SetFloat(SPEED_ANIMATOR_FLOAT, speed);
}

void CartAnimationController::SetDriftValue(float newDrift) {
    CurrentDrift = newDrift;
    animator->SetFloat(HORIZONTAL_ANIMATOR_FLOAT, newDrift);
}

void CartAnimationController::SetDriftValue() {
    animator->SetFloat(HORIZONTAL_ANIMATOR_FLOAT, CurrentDrift);
}

void CartAnimationController::StartBrakingAnimation() {
    // A return to straight still running from the last release would keep pulling the drift to 0
    // and then clear the braking flag, so it is stopped first.
    if (revertCoroutine) {
        StopCoroutine(revertCoroutine);
        revertCoroutine = {};
    }
    animator->SetBool(IS_BRAKING_ANIMATOR_BOOL, true);
}

// Without isRevert nothing changes here: the braking flag and the drift stay as they are.
void CartAnimationController::StopBrakingAnimation(bool isRevert) {
    if (isRevert)
        revertCoroutine = StartCoroutine(RevertAnimator());
}

void CartAnimationController::PlayLeftFallAnimation() {
    animator->SetTrigger(LEFT_FALL_ANIMATOR_TRIGGER);
}

void CartAnimationController::PlayRightFallAnimation() {
    animator->SetTrigger(RIGHT_FALL_ANIMATOR_TRIGGER);
}

Routine CartAnimationController::RevertAnimator() {
    const float start = animator->GetFloat(HORIZONTAL_ANIMATOR_FLOAT);
    float p = 0;
    for (;;) {
        p = Mathf::Clamp01(p + Time::deltaTime());
        // With a start of 0.8, p is 0.25 after a quarter of a second and the drift is 0.6; at p =
        // 1 it is 0.
        CurrentDrift = start + (0 - start) * p;
        SetDriftValue();
        if (p >= 1)
            break;
        co_await NextFrame();
    }
    animator->SetBool(IS_BRAKING_ANIMATOR_BOOL, false);
    revertCoroutine = {};
}

} // namespace ec
