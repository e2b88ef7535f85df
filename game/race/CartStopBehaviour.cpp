/*
 * Slows a cart by its position, not by time: the share of the way covered from the green anchor to
 * the stop point is looked up on a curve, which scales the entry speed. The stop point, drift side
 * and tip-over flag are fixed in the constructor. Update then reads the entry speed once and works
 * out speed and drift afresh at each call.
 */
#include "race/CartStopBehaviour.h"

#include "Random.h"
#include "flow/Level.h"
#include "race/BotCartBrakingController.h"
#include "race/CartAnimationController.h"
#include "race/CartController.h"
#include "race/CurrentLevel.h"

namespace ec {

CartStopBehaviour::CartStopBehaviour(CartController& bot, BotCartBrakingController& braking,
                                     int difficultyIndex)
    : botController(bot), brakingController(braking), botTransform(bot.transform()) {
    InitTargetPosition(difficultyIndex);
    directionFall = Random::value() > 0.5f ? 1.0f : -1.0f;
    // At difficulty 2 the draw must exceed 0.85, a chance of 0.15. The index must not be 0, and
    // the flag set matches the side of the drift.
    if (brakingController->IsDriftingMinigame() &&
        Random::value() > 1.0f - kTipOverChance / static_cast<float>(difficultyIndex)) {
        if (directionFall == 1.0f)
            brakingController->IsFallDueDriftRight = true;
        else
            brakingController->IsFallDueDriftLeft = true;
    }
    botController->CartAnimator().StartBrakingAnimation();
}

void CartStopBehaviour::InitTargetPosition(int difficultyIndex) {
    // Difficulty 2 draws between 0.5 and 0.95 of the way, difficulty 3 between 0.75 and 0.95.
    const float f = Mathf::Clamp01(
        Random::Range(static_cast<float>(difficultyIndex) * kStopRangePerDifficulty, kStopRangeEnd));
    const Level& level = CurrentLevel();
    const Vector3 green = level.GreenTriggerPosition();
    targetPosition = green + f * (level.RedTriggerPosition() - green);
    const Vector3 own = botTransform->Position();
    // Taking y and z from the cart puts the stop point in its own lane and leaves x as the
    // coordinate along the track.
    targetPosition.y = own.y;
    targetPosition.z = own.z;
}

float CartStopBehaviour::distanceFromStartPosition() const {
    return Vec3::Distance(CurrentLevel().GreenTriggerPosition(), botTransform->Position());
}

float CartStopBehaviour::distanceBetweenStartAndEndPosition() const {
    return Vec3::Distance(CurrentLevel().GreenTriggerPosition(), targetPosition);
}

// With the green anchor at x = 0, the stop point at 10 and the cart at 4, all in one lane, this
// gives 0.4.
float CartStopBehaviour::distancePercent() const {
    return distanceFromStartPosition() / distanceBetweenStartAndEndPosition();
}

const AnimationCurve& CartStopBehaviour::brakingCurve() const {
    return brakingController->LinearBrakingCurve();
}

void CartStopBehaviour::Update() {
    CartController& bot = *botController;
    // The behaviour is built while the cart is still at rest, so the entry speed can only be read
    // once braking runs.
    if (!isStartSpeedInited) {
        startMaxSpeed = bot.MovementSpeed;
        isStartSpeedInited = true;
    }
    const float k = distancePercent();
    bot.MovementSpeed = startMaxSpeed * brakingCurve().Evaluate(k);
    driftValue = k * directionFall;
    bot.SetDriftValue(driftValue);
    // Past the point the share exceeds 1, and the speed is set to 0 whatever the curve gave.
    if (distanceFromStartPosition() > distanceBetweenStartAndEndPosition() && bot.MovementSpeed != 0)
        bot.MovementSpeed = 0;
}

} // namespace ec
