#pragma once
// CartStopBehaviour: the rival that brakes to a stop point. At level creation it draws the stop point
// between the green and the red anchor (from difficulty x 25 % up to 95 % of the way, so harder rivals stop
// nearer the drop; only the coordinate along the track comes from the zone) and a drift side, and on a
// drifting level decides whether the rival will tip over (probability 0.3 / difficulty). In the braking
// stage it slows the rival along the level's acceleration curve as it covers the way to the stop point,
// drifting in proportion, and halts it when it passes the point.

#include "Engine.h"
#include "race/ICartBotBrakingBehaviour.h"

namespace ec {

class AnimationCurve;
class CartController;
class BotCartBrakingController;

class CartStopBehaviour : public ICartBotBrakingBehaviour {
public:
    static constexpr float kStopRangePerDifficulty = 0.25f;
    static constexpr float kStopRangeEnd = 0.95f;
    static constexpr float kTipOverChance = 0.3f;

    CartStopBehaviour(CartController& botController, BotCartBrakingController& brakingController,
                      int difficultyIndex);

    void Update() override;

    Ref<CartController> botController;
    Ref<BotCartBrakingController> brakingController;
    Ref<Transform> botTransform;
    bool isStartSpeedInited = false;
    float directionFall = 1;
    float startMaxSpeed = 0;
    Vector3 targetPosition{0, 0, 0};
    float driftValue = 0;

private:
    void InitTargetPosition(int difficultyIndex);
    float distanceFromStartPosition() const;
    float distanceBetweenStartAndEndPosition() const;
    float distancePercent() const;
    const AnimationCurve& brakingCurve() const;
};

} // namespace ec
