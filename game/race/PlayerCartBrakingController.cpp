/*
 * Turns holding and releasing the pointer into speed, drift and effects until the player's cart
 * stops or tips over. Update handles the first frame, the start of a hold and its release, and on
 * other frames hands over to CurveEvaluate. These steps share t (progress along the curve),
 * currentMaxSpeed (the speed the curve scales) and isHolding (which curve applies). Both endings
 * pass through FinishBrakingStage, a fall by way of the RevertMovementSpeed coroutine.
 */
#include "race/PlayerCartBrakingController.h"

#include "AnimationCurve.h"
#include "Input.h"
#include "Random.h"
#include "Sound.h"
#include "race/BrakingTraces.h"
#include "race/CartAnimationController.h"
#include "race/PlayerCartController.h"
#include "race/RacerAnimatorController.h"
#include "toolkit/PointerOverInterface.h"
#include "ui/UIManager.h"

namespace ec {

void PlayerCartBrakingController::InitController() {
    controller = gameObject().GetComponent<PlayerCartController>();
    if (!controller)
        throw NullReferenceError("Cart Controller is NULL");
}

// The drift is kept by the cart's animation controller, so this class holds no copy that could
// disagree with it.
float PlayerCartBrakingController::currentDriftValue() const {
    return controller->CartAnimator().CurrentDrift;
}

void PlayerCartBrakingController::currentDriftValue(float value) {
    // The clamp caps the drift at exactly 1 or -1, which the equality tests in CurveEvaluate rely
    // on.
    float drift = Mathf::Clamp(value, -1.0f, 1.0f);
    controller->SetDriftValue(drift);
    UIManager::Instance()->UpdateBrakingSliderValue(drift);
}

void PlayerCartBrakingController::Update() {
    const float speed = movementSpeed();
    if (!isDurationInited) {
        // A slow cart starts coasting along the curve at once; a fast one coasts at constant speed.
        if (speed < clampSpeed() * 0.5f) {
            currentMaxSpeed = speed;
            // The duration shrinks in proportion to the speed. With a top speed of 20, a speed of
            // 5 and a maxDuration of 4, it is 4 * 5 / 20 = 1 second, so t gains 1 per second.
            SetDurationSpeed(1.0f / (maxDuration() * speed / clampSpeed()));
        }
        isDurationInited = true;
    }
    // A press held on an interface element is that element's: it neither starts a hold nor, released
    // there, ends one it never began. A hold begun on the road ends wherever it is released.
    const bool onInterface = !isHolding && IsPointerOverInterface();
    // This tests the held state, not the moment of the press, so a pointer already down when the
    // stage begins starts a hold too. isHolding keeps the block from running again on later
    // frames.
    if (Input::GetMouseButton(0) && !isHolding && !onInterface) {
        PlaySparks();
        InitBrakingParams();
        if (!CartController::IsPushCart()) {
            racerAnimatorController().PlayStartBrakingAnimation();
            brakingTraces->StartPlayingBrakingDustEffect();
        }
        isHolding = true;
        Sound::StartLoop("brake_loop");
        // The curve restarts from the present speed, so a second hold brakes on from where the
        // cart is without a jump. The first curve step comes on the next frame.
        t = 0;
        currentMaxSpeed = speed;
        SetDurationSpeed(1.0f / (maxDuration() * speed / clampSpeed()));
        return;
    }
    if (Input::GetMouseButtonUp(0) && !onInterface) {
        StopSparks();
        if (!CartController::IsPushCart()) {
            racerAnimatorController().PlayFinishBrakingAnimation();
            brakingTraces->StopPlayingBrakingDustEffect();
        }
        isHolding = false;
        Sound::StopLoop("brake_loop");
        // The coast starts its own curve from the release speed. The rate set when the hold began
        // stays in force.
        t = 0;
        currentMaxSpeed = speed;
        return;
    }
    CurveEvaluate();
}

void PlayerCartBrakingController::OnDisable() {
    Sound::StopLoop("brake_loop");
}

void PlayerCartBrakingController::InitBrakingParams() {
    // The side is drawn anew for each hold, but the drift goes on from its present value. A hold
    // begun at 0.3 with direction -1 first passes back through zero.
    cartDriftDirection = Random::value() < 0.5f ? -1.0f : 1.0f;
    controller->CartAnimator().StartBrakingAnimation();
}

void PlayerCartBrakingController::CurveEvaluate() {
    if (t >= 1)
        return;
    const float dt = Time::deltaTime();
    if (isHolding) {
        t = Mathf::Clamp01(t + DurationSpeed() * dt);
        movementSpeed(currentMaxSpeed * brakingCurve().Evaluate(t));
        currentDriftValue(currentDriftValue() + cartDriftDirection * kDriftRate * dt);
        if (IsDriftingMinigame()) {
            const float drift = currentDriftValue();
            // From the centre, an uninterrupted hold gets here after 1 / 0.8 = 1.25 seconds.
            if (drift == 1.0f || drift == -1.0f) {
                brakingTraces->StopEmittingTrails();
                if (drift == 1.0f)
                    controller->CartAnimator().PlayRightFallAnimation();
                else
                    controller->CartAnimator().PlayLeftFallAnimation();
                controller->ActivateRagdoll();
                StopSparks();
                // The coroutine records the fall before its first wait. The return below skips the
                // normal ending, which would record a stop.
                StartCoroutine(RevertMovementSpeed());
                return;
            }
        }
    } else {
        // Each frame removes a share of what is left, so the drift fades ever more slowly. At dt =
        // 0.02 the share is 0.75 * 0.02 = 1.5 percent.
        currentDriftValue(Mathf::Lerp(currentDriftValue(), 0.0f, kDriftSettleRate * dt));
        // At half the top speed or more t stands still and the ending checks below are not
        // reached, so a fast coast cannot end the stage.
        if (movementSpeed() >= clampSpeed() * 0.5f)
            return;
        t = Mathf::Clamp01(t + DurationSpeed() * dt);
        movementSpeed(currentMaxSpeed * LinearBrakingCurve().Evaluate(t));
    }
    // Snapping a crawl to zero lets the exact comparison with 0 below succeed.
    if (movementSpeed() < kStopSpeed) {
        movementSpeed(0);
        StopSparks();
    }
    if (isRoundDataSaved)
        return;
    // Clamp01 makes t land on exactly 1, so equality is enough.
    if (t == 1.0f || movementSpeed() == 0.0f) {
        t = 0;
        FinishBrakingStage(false);
    }
}

void PlayerCartBrakingController::FinishBrakingStage(bool isFall) {
    StopSparks();
    // The dust is a hold effect; a cart at rest (or tipped over) no longer raises any.
    if (brakingTraces->IsPlaying())
        brakingTraces->StopPlayingBrakingDustEffect();
    if (IsDriftingMinigame())
        UIManager::Instance()->HideBrakingSlider();
    isHolding = false;
    Sound::StopLoop("brake_loop");
    controller->DisableAllStage();
    // Set before saving, this keeps CurveEvaluate from recording a second result.
    isRoundDataSaved = true;
    if (isFall)
        controller->SaveFallData();
    else
        controller->SaveRoundData(RoundResult::CharacterType::PLAYER);
    UIManager::Instance()->HideHoldToBrakePanel();
}

Routine PlayerCartBrakingController::RevertMovementSpeed() {
    FinishBrakingStage(true);
    const float start = movementSpeed();
    float progress = 0;
    while (progress < 1) {
        co_await NextFrame();
        progress = Mathf::Clamp01(progress + Time::deltaTime());
        // The fall in speed is linear: from 8, a quarter of a second leaves 8 * 0.75 = 6.
        movementSpeed(start * (1 - progress));
    }
}

} // namespace ec
