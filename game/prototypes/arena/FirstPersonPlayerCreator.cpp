/*
 * Builds the player in one pass: inactive root, camera rig, model, then collider, animator and
 * body, with Finish activating the result. The links linkToPlayer, testCamera and model remember
 * the last build, and the first of them lets the next Create remove the old player.
 */
#include "prototypes/arena/FirstPersonPlayerCreator.h"

#include "prototypes/arena/FirstPersonPlayer.h"

namespace ec {

FirstPersonPlayer& FirstPersonPlayerCreator::Create() {
    if (linkToPlayer)
        Destroy(*linkToPlayer);
    Scene& scene = Engine::Current().ActiveScene();
    GameObject& root = MakeRoot();
    auto& player = root.AddComponent<FirstPersonPlayer>();

    GameObject& cameraY = scene.CreateObject("CameraY", &root);
    cameraY.transform().SetLocalPosition({0, cameraOffsetY, 0});
    GameObject& cameraX = scene.CreateObject("CameraX", &cameraY);
    GameObject& holder = scene.CreateObject("CameraHolderTr", &cameraX);
    holder.transform().SetLocalPosition({0, 0, cameraOffsetZ});
    if (isPlaceTestCamera) {
        GameObject& lens = scene.CreateObject("PlayerCamera", &holder);
        // Must be set before Finish, because FirstPersonPlayer::Awake reads currentCamera to
        // decide whether the main camera moves onto the rig.
        player.currentCamera = &lens.AddComponent<Camera>();
        testCamera = &lens;
    }
    player.cameraYTr = &cameraY.transform();
    player.cameraXTr = &cameraX.transform();
    player.cameraYOffset = cameraOffsetY;
    player.cameraZOffset = cameraOffsetZ;

    Transform* modelParent = &cameraX.transform();
    const Vector3 origin = root.transform().Position();
    GameObject& body = AttachModel(*modelParent);
    // AttachModel left the model at CameraX, cameraOffsetY above the root; the world positions set
    // below bring it back to the root's level. The offset turns with the model: root at {5, 0, 0},
    // no rotation and modelOffset {0, 0, 1} give {5, 0, 1}.
    const Vector3 offsetPosition = origin + body.transform().Rotation() * modelOffset;
    // With the anchor, the offset goes to the anchor alone and the model stays at the root's
    // position; without it, the model itself is shifted.
    if (isCreateAdditionalModelAnchor) {
        GameObject& anchor = scene.CreateObject("ModelAnchor", &cameraX);
        anchor.transform().SetPosition(offsetPosition);
        body.transform().SetParent(&anchor.transform(), false);
        body.transform().SetPosition(origin);
    } else {
        body.transform().SetPosition(offsetPosition);
    }

    BoxCollider* box = AddBoxCollider(root, body);
    Animator* anim = AddAnimator(body);
    Fill(player, body, anim, box, AddRigidbody(root));
    player.stat = playerData;
    linkToPlayer = &root;
    Finish(root);
    return player;
}

void FirstPersonPlayerCreator::TestAnimationPlay() {
    if (FirstPersonPlayer* player = linkToPlayer ? linkToPlayer->GetComponent<FirstPersonPlayer>() : nullptr)
        player->PlayAnimation(testAnimationToPlayId, testAnimationCrossfade);
}

} // namespace ec
