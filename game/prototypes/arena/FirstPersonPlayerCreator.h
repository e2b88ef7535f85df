#pragma once
// FirstPersonPlayerCreator: builds the first-person player at the creator's pose: an object with a
// FirstPersonPlayer and its camera rig ("CameraY" at cameraOffsetY, "CameraX" under it, "CameraHolderTr"
// at depth cameraOffsetZ, and with isPlaceTestCamera a "PlayerCamera" that becomes the player's camera),
// the model hanging under "CameraX" (through a "ModelAnchor" at modelOffset when
// isCreateAdditionalModelAnchor), and the collider, body, state machine, clips and statistics.

#include "prototypes/arena/FighterCreator.h"
#include "prototypes/arena/PlayerData.h"

namespace ec {

class FirstPersonPlayer;

class FirstPersonPlayerCreator : public FighterCreator {
    EC_COMPONENT(FirstPersonPlayerCreator, FighterCreator)

    Ref<GameObject> linkToPlayer; // the last player built
    bool isCreateAdditionalModelAnchor = true;
    Vector3 modelOffset{0, 0, 0};
    float cameraOffsetY = 1.6f;
    float cameraOffsetZ = 0;
    bool isPlaceTestCamera = true;
    Ref<GameObject> testCamera; // the "PlayerCamera" of the last build
    int fps = 60;
    PlayerData playerData;

    FirstPersonPlayerCreator() { nameOfObject = "Player"; }

    template <class V>
    void Reflect(V& v) {
        v.Field("linkToPlayer", linkToPlayer);
        v.Field("isCreateAdditionalModelAnchor", isCreateAdditionalModelAnchor);
        v.Field("modelOffset", modelOffset);
        v.Field("cameraOffsetY", cameraOffsetY);
        v.Field("cameraOffsetZ", cameraOffsetZ);
        v.Field("isPlaceTestCamera", isPlaceTestCamera);
        v.Field("testCamera", testCamera);
        v.Field("fps", fps);
        v.Field("playerData", playerData);
        v.Method("Create", &FirstPersonPlayerCreator::Create);
        v.Method("TestAnimationPlay", &FirstPersonPlayerCreator::TestAnimationPlay);
    }

    // Removes the previous player and builds a new one; returns it.
    FirstPersonPlayer& Create();
    void TestAnimationPlay();
};

} // namespace ec
