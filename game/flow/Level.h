#pragma once
// Level: the component on the root of every level template of the catalogue. One level holds one race:
// the player's cart and the rival's, the camera anchors, the two anchors that bound the braking zone
// (green, then red), the drop point and the speed tuning the carts read. It starts the race, decides the
// round once both carts have finished, plays the end-of-round animations with the matching camera view,
// and removes itself (with both carts) when the level manager destroys it.
//
// The track runs along world +X: the stop point of the rival takes only its X coordinate from the zone
// (BotCartController), so level templates lay their lanes out along X.

#include "AnimationCurve.h"
#include "Engine.h"
#include "race/BotCartController.h"
#include "race/PlayerCartController.h"

namespace ec {

class Level : public Behaviour {
    EC_COMPONENT(Level, Behaviour)

    // The level the level manager created last; empty once it destroyed itself.
    static inline Ref<Level> Instance;

    bool isPushCart = false;
    bool isDriftingMinigame = false;
    Ref<Transform> cameraOnStart;
    Ref<Transform> playerCameraOnFinish;
    Ref<Transform> botCameraOnFinish;
    // Moved by the player's cart during braking; the camera follows it during the race.
    Ref<Transform> cameraInGameTransform;
    Ref<Transform> greenTriggerTransform;
    Ref<Transform> redTriggerTransform;
    Ref<PlayerCartController> playerCartController;
    Ref<BotCartController> botCartController;
    Ref<Transform> fallTransform;
    // Speed factor over normalised time 0..1, starting at 1 and falling towards 0: the glide after a push,
    // and the coasting and stopping curve of the braking stage.
    AnimationCurve accelerationCurve;
    // Speed factor while the brake is held, falling from 1 to 0.
    AnimationCurve brakingCurve;
    float maxMovementSpeed = 20;           // units per second; every stage clamps to it
    float speedAccelerationMultiplier = 4; // units per second added by one push
    float maxAccelerationDuration = 3;     // seconds of glide after a push to top speed
    float maxBrakingDuration = 2;          // seconds of a braking or coasting run from top speed
    bool isCalculatedResult = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("isPushCart", isPushCart);
        v.Field("isDriftingMinigame", isDriftingMinigame);
        v.Field("cameraOnStart", cameraOnStart);
        v.Field("playerCameraOnFinish", playerCameraOnFinish);
        v.Field("botCameraOnFinish", botCameraOnFinish);
        v.Field("cameraInGameTransform", cameraInGameTransform);
        v.Field("greenTriggerTransform", greenTriggerTransform);
        v.Field("redTriggerTransform", redTriggerTransform);
        v.Field("playerCartController", playerCartController);
        v.Field("botCartController", botCartController);
        v.Field("fallTransform", fallTransform);
        v.Field("accelerationCurve", accelerationCurve);
        v.Field("brakingCurve", brakingCurve);
        v.Field("maxMovementSpeed", maxMovementSpeed);
        v.Field("speedAccelerationMultiplier", speedAccelerationMultiplier);
        v.Field("maxAccelerationDuration", maxAccelerationDuration);
        v.Field("maxBrakingDuration", maxBrakingDuration);
        v.Field("isCalculatedResult", isCalculatedResult);
    }

    Transform& FallTransform() const { return *fallTransform; }
    Vector3 GreenTriggerPosition() const { return greenTriggerTransform->Position(); }
    Vector3 RedTriggerPosition() const { return redTriggerTransform->Position(); }
    // Straight-line distance between the green and the red anchor.
    float BrakingStageDistance() const {
        return Vec3::Distance(GreenTriggerPosition(), RedTriggerPosition());
    }

    // Initialises the player's cart, then the rival's.
    void InitLevel();
    // Puts the camera at the start view at once.
    void MoveCameraToStartPosition();
    // Camera to the in-game view; both carts into their acceleration stage.
    void StartAccelerationStage();
    // Decides the round once both carts have recorded their results; never twice.
    void CheckAndCompleteLevel();
    void PlayLevelWonCharactersAnimations();
    void PlayLevelLostCharactersAnimations();
    void SetCameraLerpTransform(Vector3 lerpPosition, Quaternion lerpRotation);
    // Clears Level::Instance when it names this level, then removes the level's object and everything under
    // it.
    void DestroySelf();

private:
    void MoveCameraToPlayerFinishPosition();
    void MoveCameraToBotFinishPosition();
};

} // namespace ec
