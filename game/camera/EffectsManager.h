#pragma once
// EffectsManager: visual feedback for rewards. It spawns earning pop-ups over world positions, floating
// money labels, a shine sparkle, single 3D coins and the coin burst: a handful of spinning 3D coins that
// scatter in front of the camera and then fly into the money icon (the coins' sound rings as the first one
// gets there), with the interface canvas drawn by the main camera (so the coins pass in front of it) until
// the burst ends. The amounts only travel with the
// effects; no balance changes here. The game manager calls CreateEarningEffect when earnings are added;
// the other operations are entry points for scene events.
//
// Two bursts may overlap: each runs on its own, and the first to end puts the canvas back into overlay
// mode while the other still flies.

#include "AnimationCurve.h"
#include "Canvas.h"
#include "RectTransform.h"
#include "toolkit/SingletonBehaviour.h"

#include <cstdint>

namespace ec {

class EffectsManager : public SingletonBehaviour<EffectsManager> {
    EC_COMPONENT(EffectsManager, SingletonBehaviour<EffectsManager>)

    static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::Initialize};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    // The canvas plane's distance from the main camera while a burst flies.
    static constexpr float kWorldCameraPlaneDistance = 6;
    // A burst's container sits this far along the holder's forward axis.
    static constexpr float kCoinEffectDistance = 3;
    // A coin nearer than this to the icon counts as arrived.
    static constexpr float kArriveDistance = 0.02f;
    // An arrived coin shrinks towards kVanishedSize and is switched off once its scale is at most
    // kVanishScale.
    static constexpr float kVanishScale = 0.02f;
    static constexpr float kVanishedSize = 0.001f;

    // The floating money label (carries an EffectsScript) and the parent of spawned labels.
    Ref<GameObject> oldMoneyEffectPrefab;
    Ref<Transform> oldMoneyEffectTr;
    // The interface canvas whose render mode a burst switches.
    Ref<Canvas> canvas;
    // The container of a burst, one coin of a burst, and the parent of the container.
    Ref<GameObject> m_coinEffect;
    Ref<GameObject> m_coinModel;
    Ref<Transform> m_moneyHolderTr;
    // Coins per burst, both ends included.
    Vector2Int m_moneyCount{5, 8};
    // Seconds of the scatter phase.
    float m_timeOfEffectFly = 2;
    // Units per second towards the money icon.
    float m_speedOfFlyToIcon = 3;
    // Coin spin, degrees per second.
    float m_rotationSpeed = 20;
    float m_startSize = 1;
    float m_targetSizeDuringIconFly = 1;
    // Scale change per second while flying to the icon, and while shrinking at it.
    float m_changeSizeSpeed = 1;
    float m_disappearSpeed = 1;
    // Speed factor over the scatter phase, by normalised time.
    AnimationCurve m_speedOfEffectFlyCurve = AnimationCurve::Linear(0, 1, 1, 0);
    Ref<RectTransform> m_moneyIcon;
    // The icon's place as an offset from the main camera's world position.
    Vector3 m_worldMoneyIconPos{0, 0, 0};
    // Shine sparkle, earning pop-up (carries an EarningItem), single coin (carries a CoinEntity3D).
    Ref<GameObject> shinePrefab;
    Ref<GameObject> earningPrefab;
    Ref<GameObject> coinPrefab;
    // Parent of earning pop-ups.
    Ref<Transform> earningPanel;
    // Amount of TestMoneySpawn.
    double m_testMoney = 1000;

    template <class V>
    void Reflect(V& v) {
        v.Field("oldMoneyEffectPrefab", oldMoneyEffectPrefab);
        v.Field("oldMoneyEffectTr", oldMoneyEffectTr);
        v.Field("canvas", canvas);
        v.Field("m_coinEffect", m_coinEffect);
        v.Field("m_coinModel", m_coinModel);
        v.Field("m_moneyHolderTr", m_moneyHolderTr);
        v.Field("m_moneyCount", m_moneyCount);
        v.Field("m_timeOfEffectFly", m_timeOfEffectFly);
        v.Field("m_speedOfFlyToIcon", m_speedOfFlyToIcon);
        v.Field("m_rotationSpeed", m_rotationSpeed);
        v.Field("m_startSize", m_startSize);
        v.Field("m_targetSizeDuringIconFly", m_targetSizeDuringIconFly);
        v.Field("m_changeSizeSpeed", m_changeSizeSpeed);
        v.Field("m_disappearSpeed", m_disappearSpeed);
        v.Field("m_speedOfEffectFlyCurve", m_speedOfEffectFlyCurve);
        v.Field("m_moneyIcon", m_moneyIcon);
        v.Field("m_worldMoneyIconPos", m_worldMoneyIconPos);
        v.Field("shinePrefab", shinePrefab);
        v.Field("earningPrefab", earningPrefab);
        v.Field("coinPrefab", coinPrefab);
        v.Field("earningPanel", earningPanel);
        v.Field("m_testMoney", m_testMoney);
        v.Method("TestMoneySpawn", &EffectsManager::TestMoneySpawn);
        v.Method("ToWorldCamera", &EffectsManager::ToWorldCamera);
        v.Method("ToOverlayCamera", &EffectsManager::ToOverlayCamera);
    }

    // A shine under parent at local position offset, scaled 0.1, removed after duration seconds.
    void CreateShineEffect(Transform& parent, Vector3 offset, float duration);
    // An earning pop-up under earningPanel at the main camera's screen point of worldPos, showing money.
    void CreateEarningEffect(Vector3 worldPos, double money);
    // A floating "+amount" label at posOnCanvas under oldMoneyEffectTr.
    void SpawnOldMoneyEffect(Vector3 posOnCanvas, double money, float existTime, float moveSpeed);
    // A single coin at position (scene root), optionally facing the main camera.
    void Create3DCoinEffect(Vector3 position, float scale, float duration, float animationSpeed,
                            bool isRotateToCamera);
    // The coin burst.
    void SpawnMoneyEffect3D(double addMoney);
    void TestMoneySpawn() { SpawnMoneyEffect3D(m_testMoney); }
    // The canvas drawn by the main camera at kWorldCameraPlaneDistance, and back to a screen overlay.
    void ToWorldCamera();
    void ToOverlayCamera();

private:
    void Initialize() override;
    Routine SpawnMoneyEffect3DCoroutine(double addMoney);
};

} // namespace ec
