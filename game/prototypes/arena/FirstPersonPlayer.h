#pragma once
// FirstPersonPlayer: the arena's player, seen through the camera on its rig (CameraY turns about the
// vertical, CameraX below it tilts). It attacks enemies the way they attack it, and when it dies it
// reports to the game manager. On creation it becomes the class-wide Instance and, when it has a camera
// of its own, hands that camera's place to the main camera.

#include "Camera.h"
#include "prototypes/arena/ArenaFighter.h"
#include "prototypes/arena/PlayerData.h"
#include "toolkit/EngineLocal.h"

namespace ec {

class EnemyBase;
class FirstPersonPlayer;
using PlayerFighter = ArenaFighter<FirstPersonPlayer, PlayerData, EnemyBase>;

class FirstPersonPlayer : public PlayerFighter {
    EC_COMPONENT(FirstPersonPlayer, PlayerFighter)

    static inline EngineLocal<Ref<FirstPersonPlayer>> Instance;

    float cameraYOffset = 1.6f;
    Ref<Transform> cameraYTr;
    float cameraZOffset = 0;
    Ref<Transform> cameraXTr;
    Ref<Camera> currentCamera;

    template <class V>
    void Reflect(V& v) {
        v.Field("cameraYOffset", cameraYOffset);
        v.Field("cameraYTr", cameraYTr);
        v.Field("cameraZOffset", cameraZOffset);
        v.Field("cameraXTr", cameraXTr);
        v.Field("currentCamera", currentCamera);
        v.Method("SetAttackAnimation", &FirstPersonPlayer::SetAttackAnimation);
        v.Method("ResetBool", &FirstPersonPlayer::ResetBool);
    }

protected:
    void Awake() override;
    void OnDied() override;
};

} // namespace ec
