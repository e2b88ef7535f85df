#pragma once
// GameManager: sets the game up at launch and turns the player's button presses and the race's outcome
// events into level transitions. It holds no race logic: it asks the level manager to create, recreate or
// destroy levels, starts the current level's acceleration stage, asks the main data to pay rewards and
// advance the level number, and drives the interface and the camera. The publisher SDK is set up here, and
// mission complete and mission failed are sent from here (mission started comes from the level manager).
//
// Handlers are entered from interface buttons (bound by the UI manager), from the round system and the
// main data, and from bindable entries that only scene buttons or animation events call.

#include "flow/OnChangeBool.h"
#include "toolkit/SingletonBehaviour.h"

namespace ec {

class GameManager : public SingletonBehaviour<GameManager> {
    EC_COMPONENT(GameManager, SingletonBehaviour<GameManager>)

    static constexpr SingletonConfig kSingleton{.duplicateCheck = true,
                                                .setUp = SingletonSetUp::Initialize,
                                                .setsInitialized = true,
                                                .instanceTestsInitialized = true};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    template <class T>
    using OnChangeBool = ec::OnChangeBool<T>;

    // Character and cart sizes while the developer's isBig switch is on (no other code reads them).
    static inline float GuySize = 1;
    static inline float RollerSize = 1;

    // Earliest game-clock time at which the restart button is accepted again.
    float onClick_RestartDelay = 0;
    OnChangeBool<bool> isBigChange;
    bool isBig = false;
    float guySize = 1.5f;
    float rollerSize = 0.66f;
    bool isWithoutUI = false;
    OnChangeBool<bool> isWithoutUIChange;

    template <class V>
    void Reflect(V& v) {
        v.Field("onClick_RestartDelay", onClick_RestartDelay);
        v.Field("isBigChange", isBigChange);
        v.Field("isBig", isBig);
        v.Field("guySize", guySize);
        v.Field("rollerSize", rollerSize);
        v.Field("isWithoutUI", isWithoutUI);
        v.Field("isWithoutUIChange", isWithoutUIChange);
        v.Method("OnClick_TapToStart", &GameManager::OnClick_TapToStart);
        v.Method("OnClick_LevelTakeReward", &GameManager::OnClick_LevelTakeReward);
        v.Method("OnClick_Restart", &GameManager::OnClick_Restart);
        v.Method("OnClick_ChangeVibrationState", &GameManager::OnClick_ChangeVibrationState);
        v.Method("OnClick_LevelComplete", &GameManager::OnClick_LevelComplete);
        v.Method("OnEvent_LevelAnimationEnd", &GameManager::OnEvent_LevelAnimationEnd);
        v.Method("OnEvent_AllStageEnemiesKilled", &GameManager::OnEvent_AllStageEnemiesKilled);
        v.Method("StartNextLevel", &GameManager::StartNextLevel);
        v.Method("OnClick_Respawn", &GameManager::OnClick_Respawn);
    }

    // ---- buttons -----------------------------------------------------------------------------------------
    void OnClick_TapToStart();
    void StartGame();
    // isX2 false: the plain reward at once; true: the tripled reward when the rewarded advertisement
    // succeeds.
    void OnClick_LevelTakeReward(bool isX2);
    void OnEvent_StartNextLevel();
    // Ignored within one second of game clock after an accepted press.
    void OnClick_Restart();
    void RestartCurrentLevel();

    // ---- events of the round system, the main data and the upgrade system ---------------------------------
    void OnEvent_LevelCompleted();
    void OnEvent_GameLose();
    void OnEvent_LevelRewardRecieved();
    void OnEvent_UpgradeBuyed();
    void OnEvent_OpenOfflineBonusPanel();

    // ---- bindable entries ---------------------------------------------------------------------------------
    void OnClick_ChangeVibrationState();
    void OnClick_LevelComplete(bool isX3);
    void OnEvent_AddEarnings(Vector3 workerPos);
    void OnEvent_LevelAnimationEnd();
    void OnEvent_AllStageEnemiesKilled();
    void StartNextLevel();
    void OnClick_Respawn();
    void OnEvent_PlayerDied();

protected:
    void Update() override;

private:
    void Initialize() override;
    void GoToNextStage();
    static void Haptic();
    static void StatsOn();
    static void StatsOff();
};

} // namespace ec
