/*
 * Carries the game from launch through each round to the next. Initialize builds the first level
 * and subscribes to events, and OnClick_TapToStart leads through StartGame into the acceleration
 * stage. The outcome handlers set MainData's gameState and open a panel after a delay. Taking the
 * reward then advances the level number and builds the next level, while a restart builds the same
 * number again. Both paths read currentLevel from MainData, so it must be advanced before the new
 * level is created.
 */
#include "flow/GameManager.h"

#include "Haptics.h"
#include "PublisherSdk.h"
#include "camera/CameraMover.h"
#include "camera/EffectsManager.h"
#include "camera/LevelCompleteExplosion.h"
#include "economy/CacheUtil.h"
#include "economy/MainData.h"
#include "economy/UpgradeSystem.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "toolkit/CoroutineActions.h"
#include "toolkit/DLog.h"
#include "ui/UIManager.h"

namespace ec {

namespace {
// Seconds between a round's outcome and its panel, for wins and losses alike.
constexpr float kEndOfMatchPanelDelay = 1.0f;
constexpr float kShowNoThanksDelay = 3.0f;
constexpr float kRestartGuard = 1.0f;
} // namespace

void GameManager::Haptic() {
    Haptics::MediumImpact();
}

void GameManager::StatsOn() {
    UIManager::Instance()->SetPlayerStatsPanel(true, true, true, true);
}

void GameManager::StatsOff() {
    UIManager::Instance()->SetPlayerStatsPanel(false, false, false, false);
}

void GameManager::Initialize() {
    PublisherSdk::Initialize();
    if (isDebug)
        DLog::D<GameManager>();
    // True is the fallback, so vibration starts on when nothing is stored under this key;
    // OnClick_ChangeVibrationState writes the same key.
    MainData::Instance()->isVibration = CacheUtil::Get("isVibration", true);
    // A scene without the race (the prototype scenes) has no level manager: the rest of the set-up still
    // runs, so the handlers and events work there too.
    Ref<LevelManager> levels = LevelManager::Instance();
    // A level already registered in Level::Instance is kept, and its round is not restarted.
    if (!Level::Instance && levels) {
        levels->CreateCurrentLevel();
        levels->RestartRoundSystem();
    }
    // Value reads the switch and onChangeEvent applies it; Update polls the pair. With the default
    // fields, switching on gives GuySize 1.5 and RollerSize 0.66, and switching off puts both back
    // to 1.
    isBigChange.Value = [this] {
        return isBig;
    };
    isBigChange.onChangeEvent = [this](bool value) {
        GuySize = value ? guySize : 1.0f;
        RollerSize = value ? rollerSize : 1.0f;
    };
    isWithoutUIChange.Value = [this] {
        return isWithoutUI;
    };
    // Hides the interface by scaling its first child to zero instead of deactivating it, so the
    // objects below stay active. Without a UI manager, or with one that has no children, nothing
    // happens.
    isWithoutUIChange.onChangeEvent = [](bool value) {
        Ref<UIManager> ui = UIManager::Instance();
        if (ui && ui->transform().ChildCount() > 0)
            ui->transform().GetChild(0).SetLocalScale(value ? Vec3::zero : Vec3::one);
    };
    // The main data and the upgrade system announce their events; this is where the game manager hears them.
    Ref<GameManager> self = this;
    Ref<MainData> data = MainData::Instance();
    // Each handler tests its captured reference before the call, so an event raised when the
    // reference is empty is ignored.
    data->OnLevelRewardRecievedEvent().Add([self] {
        if (self)
            self->OnEvent_LevelRewardRecieved();
    });
    data->OnOpenOfflineBonusPanelEvent().Add([self] {
        if (self)
            self->OnEvent_OpenOfflineBonusPanel();
    });
    // The upgrade system is optional: without one, this subscription is skipped.
    if (Ref<UpgradeSystem> upgrades = UpgradeSystem::Instance())
        upgrades->OnUpgradeBuyedEvent().Add([self] {
            if (self)
                self->OnEvent_UpgradeBuyed();
        });
    // Comes after the callbacks are set, so that the polling in Update finds them in place.
    SetEnabled(true);
}

void GameManager::Update() {
    isBigChange.Update();
    // Polled as well, so that the developer's switch does what it says.
    isWithoutUIChange.Update();
}

void GameManager::OnClick_TapToStart() {
    if (isDebug)
        DLog::D<GameManager>("OnClick_TapToStart");
    Haptic();
    UIManager::Instance()->HideTapToStartPanel(true);
    StartGame();
}

// Needs a current level in the level manager, because the level is dereferenced at once;
// Initialize or a level transition must have created it.
void GameManager::StartGame() {
    if (isDebug)
        DLog::D<GameManager>("StartGame");
    LevelManager::Instance()->currentLevel->StartAccelerationStage();
    StatsOn();
    UIManager::Instance()->ShowSpeedSlider();
}

// Mission complete is reported here, when the reward is taken, not when the round is won. The
// level number must go up before OnEvent_StartNextLevel, which builds from it: if it goes from 4
// to 5, level 5 is requested. Swapping the two would replay the finished level.
void GameManager::OnClick_LevelTakeReward(bool isX2) {
    if (isDebug)
        DLog::D<GameManager>("OnClick_LevelTakeRewardX2");
    PublisherSdk::MissionComplete(SdkParameters{});
    Ref<MainData> data = MainData::Instance();
    data->TryAddLevelReward(isX2);
    data->IncreaceLevel();
    Haptic();
    UIManager::Instance()->HideLevelRewardPanel(true);
    LevelManager::Instance()->DestroyCurrentLevel();
    OnEvent_StartNextLevel();
    if (Ref<LevelCompleteExplosion> explosion = LevelCompleteExplosion::Instance())
        explosion->PlayEffect();
}

void GameManager::OnEvent_StartNextLevel() {
    if (isDebug)
        DLog::D<GameManager>("OnEvent_StartNextLevel");
    StatsOn();
    Ref<LevelManager> levels = LevelManager::Instance();
    levels->CreateLevel(MainData::Instance()->currentLevel, true);
    levels->RestartRoundSystem();
}

void GameManager::OnClick_Restart() {
    if (isDebug)
        DLog::D<GameManager>("OnClick_Restart");
    // A press accepted at 12.0 moves the limit to 13.0: one at 12.5 is dropped, one at 13.0 passes
    // because the test is strict. This keeps a double tap from rebuilding the level twice.
    if (onClick_RestartDelay > Time::time())
        return;
    onClick_RestartDelay = Time::time() + kRestartGuard;
    Haptic();
    UIManager::Instance()->HideGameOverPanel();
    RestartCurrentLevel();
}

void GameManager::RestartCurrentLevel() {
    if (isDebug)
        DLog::D<GameManager>("RestartCurrentLevel");
    StatsOn();
    Ref<LevelManager> levels = LevelManager::Instance();
    levels->CreateLevel(MainData::Instance()->currentLevel, false);
    levels->RestartRoundSystem();
}

void GameManager::OnEvent_LevelCompleted() {
    if (isDebug) {
        DLog::D<GameManager>("OnEvent_LevelCompleted");
        DLog::D<GameManager>("ExecuteAction wait 1 sec...");
    }
    // The state changes at once, while the camera, stats and panel wait for the delay. The delayed
    // action captures nothing and looks up the singletons when it runs.
    MainData::Instance()->gameState = MainData::GameState::LevelComplete;
    CoroutineActions::ExecuteAction(kEndOfMatchPanelDelay, [] {
        CameraMover::Instance()->Enable();
        StatsOff();
        UIManager::Instance()->ShowLevelRewardPanel(kShowNoThanksDelay);
    });
}

// Unlike a win, a loss is reported to the SDK and enables the camera immediately; only the panel
// and the hiding of the stats are delayed.
void GameManager::OnEvent_GameLose() {
    if (isDebug)
        DLog::D<GameManager>("OnEvent_GameLose");
    PublisherSdk::MissionFailed(SdkParameters{});
    MainData::Instance()->gameState = MainData::GameState::LevelFail;
    CameraMover::Instance()->Enable();
    CoroutineActions::ExecuteAction(kEndOfMatchPanelDelay, [] {
        UIManager::Instance()->ShowGameOverPanel();
        StatsOff();
    });
}

// Only logs: the level number is advanced in OnClick_LevelTakeReward, so advancing it here as well
// would skip a level.
void GameManager::OnEvent_LevelRewardRecieved() {
    if (isDebug)
        DLog::D<GameManager>("OnEvent_LevelRewardRecieved + IncreaceLevel");
}

void GameManager::OnEvent_UpgradeBuyed() {
    if (isDebug)
        DLog::D<GameManager>("OnEvent_UpgradeBuyed");
    Haptic();
}

void GameManager::OnEvent_OpenOfflineBonusPanel() {
    if (isDebug)
        DLog::D<GameManager>("OpenOfflinePanel");
    UIManager::Instance()->ShowOfflineBonusPanel();
}

// One haptic call comes before the flip and one after, so one of them runs with the setting on
// whichever way it is switched.
void GameManager::OnClick_ChangeVibrationState() {
    if (isDebug)
        DLog::D<GameManager>("OnClick_ChangeVibrationState");
    Haptic();
    Ref<MainData> data = MainData::Instance();
    data->isVibration = !data->isVibration;
    CacheUtil::Set("isVibration", data->isVibration);
    UIManager::Instance()->ActivateVibrationSprite(data->isVibration);
    Haptic();
}

// Asks for the reward and closes the panel but, unlike OnClick_LevelTakeReward, neither advances
// the level number nor builds a level.
void GameManager::OnClick_LevelComplete(bool isX3) {
    if (isDebug)
        DLog::D<GameManager>(fmt::format("OnClick_LevelComplete {0}", isX3 ? "True" : "False"));
    Haptic();
    MainData::Instance()->TryAddLevelReward(isX3);
    UIManager::Instance()->HideLevelRewardPanel(true);
}

void GameManager::OnEvent_AddEarnings(Vector3 workerPos) {
    if (isDebug)
        DLog::D<GameManager>(
            fmt::format("OnEvent_AddEarnings {0},{1},{2}", workerPos.x, workerPos.y, workerPos.z));
    Ref<MainData> data = MainData::Instance();
    // The pop-up is decoration: without an effects manager the earnings are still paid.
    if (Ref<EffectsManager> effects = EffectsManager::Instance())
        effects->CreateEarningEffect(workerPos, data->GetEarningsValue());
    // Paid after the pop-up is created, so the figure shown is the earnings value read before this
    // payment.
    data->AddEarnings();
}

void GameManager::OnEvent_LevelAnimationEnd() {
    if (isDebug)
        DLog::D<GameManager>("OnEvent_LevelAnimationEnd");
    MainData::Instance()->gameState = MainData::GameState::PlayingGame;
}

void GameManager::OnEvent_AllStageEnemiesKilled() {
    if (isDebug)
        DLog::D<GameManager>("OnEvent_AllStageEnemiesKilled");
    GoToNextStage();
}

// The state stays PlayingAnimation until OnEvent_LevelAnimationEnd sets it back to PlayingGame,
// unless another handler changes it first.
void GameManager::GoToNextStage() {
    if (isDebug)
        DLog::D<GameManager>("GoToNextStage");
    MainData::Instance()->gameState = MainData::GameState::PlayingAnimation;
}

// Creates a level only while Level::Instance is empty; otherwise it just shows the stats.
void GameManager::StartNextLevel() {
    if (isDebug)
        DLog::D<GameManager>("StartNextLevel");
    if (!Level::Instance)
        LevelManager::Instance()->CreateLevel(MainData::Instance()->currentLevel + 1, true);
    StatsOn();
}

void GameManager::OnClick_Respawn() {
    if (isDebug)
        DLog::D<GameManager>("OnClick_Respawn");
    Haptic();
}

void GameManager::OnEvent_PlayerDied() {
    if (isDebug)
        DLog::D<GameManager>("OnEvent_PlayerDied");
}

} // namespace ec
