/*
 * Makes the player the shared Instance and, if it has a camera of its own, switches that off and
 * seats the main camera under the same rig parent at zero offset. Death is passed to the game
 * manager when there is one.
 */
#include "prototypes/arena/FirstPersonPlayer.h"

#include "flow/GameManager.h"

namespace ec {

void FirstPersonPlayer::Awake() {
    *Instance = this;
    if (!currentCamera)
        return;
    currentCamera->SetEnabled(false);
    Camera* main = Camera::main();
    if (!main || main == currentCamera.Get())
        return;
    Transform& lens = main->transform();
    lens.SetParent(currentCamera->transform().Parent(), false);
    lens.SetLocalPositionAndRotation(Vec3::zero, Quat::Identity());
}

void FirstPersonPlayer::OnDied() {
    if (Ref<GameManager> manager = GameManager::Instance())
        manager->OnEvent_PlayerDied();
}

} // namespace ec
