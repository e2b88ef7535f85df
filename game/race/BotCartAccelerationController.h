#pragma once
// BotCartAccelerationController: the rival's acceleration stage. The rival pushes by itself after a random
// pause of up to half a second whenever its racer is free, until its speed reaches the top speed chosen
// for it when the level was created (the level's top speed for a rival set to fall, 0.55 of it for one set
// to stop); from then on it holds that speed until the braking stage.

#include "race/CartAccelerationController.h"

namespace ec {

class BotCartAccelerationController : public CartAccelerationController {
    EC_COMPONENT(BotCartAccelerationController, CartAccelerationController)

    static constexpr float kStopRivalSpeedFactor = 0.55f;
    static constexpr float kMaxPushPause = 0.5f;

    bool isFirstAcelerateCompleted = false;
    // True while a push is being scheduled.
    bool isSetTimeDelay = false;
    float maxSpeedOnAccelerationStage = 0;

    void InitMaxSpeedOnAccelerationStage(bool isBroken);

protected:
    void InitController() override;
    void Update() override;

private:
    void SetTimeDelayValues();
};

} // namespace ec
