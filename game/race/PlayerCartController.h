#pragma once
// PlayerCartController: the player's cart. Beside the cart's own work it feeds the heads-up display (the
// speed slider while IsUpdateUI, the distance to the drop every frame, the stage hints) and, during the
// braking stage, slides the level's in-game camera anchor from camera_1 to camera_2 as the cart crosses the
// braking zone.

#include "FieldTraits.h"
#include "race/CartController.h"

namespace ec {

class PlayerCartController : public CartController {
    EC_COMPONENT(PlayerCartController, CartController)

    // Camera views at the start and at the end of the braking zone.
    Ref<Transform> camera_1;
    Ref<Transform> camera_2;
    float lastSpeedValue = 0;
    bool isBrakingStage = false;
    // While true the speed slider follows the speed; off once the cart rolls off the edge.
    bool IsUpdateUI = true;

    template <class V>
    void Reflect(V& v) {
        v.Field("camera_1", camera_1);
        v.Field("camera_2", camera_2);
    }

    void EnableAccelerationStage() override;
    void EnableBrakingStage() override;
    void DisableAllStage() override;
    void SaveFallData() override;

protected:
    void Update() override;
    void InitPhysicControllers() override;
    void EnablePhysicAndSimulateFall() override;

private:
    float clampSpeed() const;
    void SetNewCameraPositionInBrakingStage();
};

} // namespace ec
