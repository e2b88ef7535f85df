/*
 * Spawns reward effects from prefabs and hands each its values through the component it carries; a
 * missing component raises a null reference error. The simple effects are set up once and then
 * left to run, while the coin burst is a coroutine that moves its coins frame by frame. The burst
 * switches the canvas to the main camera first and back to the overlay last, and it holds Refs to
 * what it spawned because these objects may vanish between frames.
 */
#include "camera/EffectsManager.h"

#include "Camera.h"
#include "Random.h"
#include "Sound.h"
#include "bonus/EarningItem.h"
#include "camera/CoinEntity3D.h"
#include "camera/EffectsScript.h"
#include "toolkit/CoroutineActions.h"
#include "toolkit/DLog.h"

#include <vector>

namespace ec {

void EffectsManager::Initialize() {
    if (isDebug)
        DLog::D<EffectsManager>("EffectsManager.DebugEnabled");
    SetEnabled(true);
}

void EffectsManager::CreateShineEffect(Transform& parent, Vector3 offset, float duration) {
    if (isDebug)
        DLog::D<EffectsManager>(fmt::format("CreateShineEffect {0}, ({1:.2f}, {2:.2f}, {3:.2f}), {4}",
                                            parent.name(), offset.x, offset.y, offset.z, duration));
    GameObject& shine = Instantiate(*shinePrefab, &parent);
    shine.transform().SetLocalPosition(offset);
    shine.transform().SetLocalScale(Vec3::one * 0.1f);
    Destroy(shine, duration);
}

void EffectsManager::CreateEarningEffect(Vector3 worldPos, double money) {
    GameObject& item = Instantiate(*earningPrefab, earningPanel.Get());
    // The pop-up's position is set in screen pixels. Without a camera it keeps the place it was
    // spawned at and still shows the amount.
    if (Camera* cam = Camera::main())
        item.transform().SetPosition(cam->WorldToScreenPoint(worldPos));
    else
        Log::Error("EffectsManager: no main camera to place the earning pop-up");
    if (EarningItem* earning = item.GetComponent<EarningItem>())
        earning->SetAndShow(money);
    else
        ThrowNullReference("EarningItem");
}

void EffectsManager::SpawnOldMoneyEffect(Vector3 posOnCanvas, double money, float existTime,
                                         float moveSpeed) {
    const GameObject& original = *oldMoneyEffectPrefab;
    GameObject& label =
        Instantiate(original, posOnCanvas, original.transform().LocalRotation(), oldMoneyEffectTr.Get());
    if (EffectsScript* script = label.GetComponent<EffectsScript>())
        script->SetUp(money, existTime, moveSpeed);
    else
        ThrowNullReference("EffectsScript");
}

void EffectsManager::Create3DCoinEffect(Vector3 position, float scale, float duration, float animationSpeed,
                                        bool isRotateToCamera) {
    const GameObject& original = *coinPrefab;
    GameObject& coin = Instantiate(original, position, original.transform().LocalRotation());
    // Without a main camera the coin keeps the prefab's rotation, which was passed to Instantiate.
    if (isRotateToCamera)
        if (Camera* cam = Camera::main())
            coin.transform().LookAt(cam->transform().Position(), Vec3::up);
    if (CoinEntity3D* entity = coin.GetComponent<CoinEntity3D>())
        entity->Run(scale, animationSpeed, duration);
    else
        ThrowNullReference("CoinEntity3D");
}

void EffectsManager::SpawnMoneyEffect3D(double addMoney) {
    StartCoroutine(SpawnMoneyEffect3DCoroutine(addMoney));
}

void EffectsManager::ToWorldCamera() {
    Canvas* c = canvas.Get();
    if (!c)
        return;
    c->renderMode = RenderMode::ScreenSpaceCamera;
    c->worldCamera = Camera::main();
    c->planeDistance = kWorldCameraPlaneDistance;
}

void EffectsManager::ToOverlayCamera() {
    if (Canvas* c = canvas.Get())
        c->renderMode = RenderMode::ScreenSpaceOverlay;
}

Routine EffectsManager::SpawnMoneyEffect3DCoroutine(double /*addMoney*/) {
    ToWorldCamera();
    GameObject& container = Instantiate(*m_coinEffect, m_moneyHolderTr.Get());
    container.transform().SetLocalPosition({0, 0, kCoinEffectDistance});
    const Ref<GameObject> containerRef(container);

    struct FlyingCoin {
        Ref<Transform> transform;
        Vector3 direction;
    };
    std::vector<FlyingCoin> coins;
    // The upper end of Range is exclusive, so 1 is added: counts of 5 to 8 call Range(5, 9).
    const int count = Random::Range(m_moneyCount.x, m_moneyCount.y + 1);
    const GameObject& model = *m_coinModel;
    for (int i = 0; i < count; ++i) {
        GameObject& coin = Instantiate(model, &container.transform());
        Ref<Transform> coinTr(coin.transform());
        coin.transform().SetLocalScale(Vec3::one * m_startSize);
        coin.transform().SetRotation(Random::rotationUniform());
        const float spin = m_rotationSpeed;
        // The first function tells whether the coin still exists and is switched on. It tests the
        // Ref before following it, since the coin can be destroyed while it spins.
        CoroutineActions::DoActionUntilConditionIsTrue(
            [coinTr] { return coinTr && coinTr->gameObject().ActiveSelf(); },
            [coinTr, spin] {
                coinTr->Rotate({0, spin * Time::deltaTime(), 0}, Space::Self);
            });
        coins.push_back({coinTr, Random::onUnitSphere()});
    }

    // Scatter.
    for (float timer = 0; timer < m_timeOfEffectFly;) {
        const float dt = Time::deltaTime();
        // With the default curve, halfway through the scatter the factor is 0.5, so a frame of
        // 0.02 s moves a coin 0.01 units. A scatter time of zero or less skips the loop, so this
        // division never meets zero.
        const float step = dt * m_speedOfEffectFlyCurve.Evaluate(timer / m_timeOfEffectFly);
        for (const FlyingCoin& c : coins)
            if (Transform* t = c.transform.Get())
                t->SetPosition(t->Position() + c.direction * step);
        timer += dt;
        co_await NextFrame();
    }

    // Into the icon, which follows the camera. The coins' sound rings as the first of them gets there.
    bool sounded = false;
    // Each coin passes through three stages on its own: it flies to the target, shrinks there, and
    // is switched off. The loop ends after a pass in which no coin had to fly or shrink; with no
    // coins at all that is the first pass.
    for (;;) {
        Camera* cam = Camera::main();
        if (!cam) {
            Log::Error("EffectsManager: no main camera for the coins to fly to");
            break;
        }
        // Recomputed every frame, so the coins keep heading for the right place when the camera
        // moves. The offset is added in world axes and does not turn with the camera.
        const Vector3 target = cam->transform().Position() + m_worldMoneyIconPos;
        const float dt = Time::deltaTime();
        bool allArrived = true;
        for (const FlyingCoin& c : coins) {
            Transform* t = c.transform.Get();
            // A coin switched off (or removed) is done.
            if (!t || !t->gameObject().ActiveSelf())
                continue;
            if (Vec3::Distance(t->Position(), target) >= kArriveDistance) {
                // MoveTowards stops at the target instead of passing it, so a long frame cannot
                // make a coin swing back and forth around the icon.
                t->SetPosition(Vec3::MoveTowards(t->Position(), target, m_speedOfFlyToIcon * dt));
                t->SetLocalScale(Vec3::MoveTowards(t->LocalScale(), Vec3::one * m_targetSizeDuringIconFly,
                                                   m_changeSizeSpeed * dt));
                allArrived = false;
            } else if (t->LocalScale().x > kVanishScale) {
                // The size aimed at, 0.001, lies below the 0.02 limit tested above, so a shrinking
                // coin can get past the limit. From scale 1 at a rate of 1 per second this takes
                // about 0.98 s.
                t->SetLocalScale(
                    Vec3::MoveTowards(t->LocalScale(), Vec3::one * kVanishedSize, m_disappearSpeed * dt));
                allArrived = false;
            } else {
                // Leaves allArrived untouched, and from the next pass the check at the top skips
                // this coin. Switching it off also turns its spin condition false.
                t->gameObject().SetActive(false);
            }
            // Measured again after the move, so the sound plays in the very frame in which a coin
            // comes within reach.
            if (!sounded && Vec3::Distance(t->Position(), target) < kArriveDistance) {
                Sound::Play("coins");
                sounded = true;
            }
        }
        co_await NextFrame();
        if (allArrived)
            break;
    }
    // The coins are children of the container and go with it. The exit for a missing camera also
    // leads here, so the container is removed and the canvas restored in that case too.
    if (GameObject* c = containerRef.Get())
        Destroy(c);
    ToOverlayCamera();
}

} // namespace ec
