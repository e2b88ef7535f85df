#pragma once
// MainData: the single instance that holds the player's economy and a few global settings: money, the
// current level, the three upgrade levels, the reward parameters, the game state, the haptics setting and
// the pacing delays of interstitial advertisements. Its set-up loads money, level and upgrade levels through
// the stored-value cache; money and level are written back at every change (upgrade levels by the upgrade
// system). Money changes are announced through OnMoneyChangeEvent once per frame, however many there were.
//
// Rewards: the level and mini-game rewards grow with the level (600, 660, ... with the defaults), computed
// in 32-bit float from the level at the moment of payment, so a tripled reward that an advertisement pays
// later is paid at the level the player has reached by then.
//
// The game manager and the interface meet this class through the events below, which they subscribe to when
// they set up: OnLevelRewardRecievedEvent (after a level reward is paid), OnOpenOfflineBonusPanelEvent (the
// offline income is to be offered), OnHideOfflineBonusPanelEvent (the offline income was taken) and
// OnLevelChangedEvent (the level number went up). Each event object is created on its first access and lives
// with the instance. ClearGamePP's own extension point, OnClearGamePPEvent, is class-wide: the timed bonuses
// add their key deletion to it once, at type registration.

#include "Math.h"
#include "PublisherSdk.h"
#include "Routine.h"
#include "economy/MulticastEvent.h"
#include "toolkit/SingletonBehaviour.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace ec {

class MainData : public SingletonBehaviour<MainData> {
    EC_COMPONENT(MainData, SingletonBehaviour<MainData>)

    static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::Initialize, .setsInitialized = true};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    enum class RewardType : int32_t { Level = 0, MiniGame = 1, Offline = 2 };
    enum class GameState : int32_t {
        TapToStartWindow = 0,
        PlayingAnimation = 1,
        PlayingGame = 2,
        LevelComplete = 3,
        LevelFail = 4,
        RewardRecieved = 5,
        HoldInput = 6,
    };

    static constexpr std::string_view moneyKey = "money";
    static constexpr std::string_view currentLevelKey = "currentLevel";
    static constexpr std::string_view netUpgradeLevelKey = "netUpgradeLevel";
    static constexpr std::string_view speedUpgradeLevelKey = "speedUpgradeLevel";
    static constexpr std::string_view earningUpgradeLevelKey = "earningUpgradeLevel";
    static constexpr std::string_view closeTimeKey = "CloseTime";
    static constexpr const char* levelRewardPlacement = "level_reward_x3";
    // Longest absence paid by the offline income, in seconds (five hours).
    static constexpr int32_t maxOfflineSeconds = 18000;
    // Shortest absence for which the offline income is offered, in seconds.
    static constexpr int32_t minOfflineSeconds = 120;

    // ---- scene values ----
    bool clearStoreOnStart = false;
    float baseLevelReward = 600;
    float nextLevelRewardPercent = 0.1f;
    float baseMiniGameReward = 600;
    float nextMiniGameRewardPercent = 0.1f;
    // Interstitial pacing in seconds, read by AdsTimer; the scene gives them.
    float interStartDelay = 0;
    float interIntervalDelay = 0;
    float afterRewardDelay = 0;
    float offlineIncomeMul = 0;
    bool startWithMoney = false;
    // Upgrade limits: a limit M allows the levels 0 to M - 1; the scene gives them.
    int32_t maxNetUpgradeLevel = 0;
    int32_t maxSpeedUpgradeLevel = 0;
    int32_t maxEarningUpgradeLevel = 0;

    // ---- state ----
    double money = 0;
    // A money change waits to be announced; true at start so the first frame announces the loaded amount.
    bool isMoneyChanged = true;
    int32_t currentLevel = 0;
    int32_t netUpgradeLevel = 0;
    int32_t speedUpgradeLevel = 0;
    int32_t earningUpgradeLevel = 0;
    // The offline pass, in whole Unix seconds.
    int32_t pastCloseTime = 0;
    int32_t nowTime = 0;
    int32_t timeToReward = 0;
    double ips = 0;
    double reward = 0;
    // Loaded by the game manager from "isVibration".
    bool isVibration = true;
    GameState gameState = GameState::TapToStartWindow;

    template <class V>
    void Reflect(V& v) {
        v.Field("clearStoreOnStart", clearStoreOnStart);
        v.Field("baseLevelReward", baseLevelReward);
        v.Field("nextLevelRewardPercent", nextLevelRewardPercent);
        v.Field("baseMiniGameReward", baseMiniGameReward);
        v.Field("nextMiniGameRewardPercent", nextMiniGameRewardPercent);
        v.Field("interStartDelay", interStartDelay);
        v.Field("interIntervalDelay", interIntervalDelay);
        v.Field("afterRewardDelay", afterRewardDelay);
        v.Field("offlineIncomeMul", offlineIncomeMul);
        v.Field("startWithMoney", startWithMoney);
        v.Field("maxNetUpgradeLevel", maxNetUpgradeLevel);
        v.Field("maxSpeedUpgradeLevel", maxSpeedUpgradeLevel);
        v.Field("maxEarningUpgradeLevel", maxEarningUpgradeLevel);
        v.Method("GetRewardText", &MainData::GetRewardText);
        v.Method("TryAddMinigameReward", &MainData::TryAddMinigameReward);
        v.Method("OpenOfflinePanel", &MainData::OpenOfflinePanel);
        v.Method("CheatMoney", &MainData::CheatMoney);
    }

    // ---- derived values ----
    bool IsPlaying() const {
        return gameState == GameState::PlayingAnimation || gameState == GameState::PlayingGame;
    }
    float netEffect() const { return static_cast<float>(netUpgradeLevel) * 0.5f + 0.5f; }
    float moveEffect() const { return static_cast<float>(speedUpgradeLevel) * 0.1f + 1.6f; }
    float earningEffect() const { return static_cast<float>(earningUpgradeLevel + 1) * 30.0f; }

    // ---- money ----
    // Adds a signed amount, stores it at once and marks the change for this frame's announcement. An amount
    // that is not finite is refused with an error line, so it can never reach the stored money.
    void AddMoney(double _value);
    void AddEarnings();
    float GetEarningsValue() const;
    void CheatMoney();

    // ---- rewards ----
    double GetLevelRewardValue() const;
    double GetMiniGameRewardValue() const;
    // Computes the offline reward from timeToReward (capped at five hours) and clears the close time.
    double GetOfflineRewardValue();
    double GetRewardText(RewardType _rewardType);
    // Pays the level reward now (false) or asks for a rewarded advertisement that pays it three times when
    // watched (true). Either payment is followed by OnLevelRewardRecievedEvent.
    void TryAddLevelReward(bool isX3);
    void TryAddMinigameReward(bool isX3);
    void AddReward(RewardType rewardType, int32_t _multi);

    // ---- level ----
    void IncreaceLevel();

    // ---- offline income ----
    void OpenOfflinePanel();
    // The game has no idle income: always 0, so the offline pass never offers anything.
    double GetCurrentIPS() const { return 0; }
    void CalculateIdleIncome() {}

    // {"Level Number": currentLevel + 1}, the analytics parameters of the current instance.
    static SdkParameters GetStandartParameters();

    // Deletes the progress keys ("CloseTime", "currentLevel", "money", "lastExitTime", "level",
    // "freeSpinsCount", "currentGiftId") and runs OnClearGamePPEvent. The caches keep their values, so
    // the reset takes full effect at the next launch.
    static void ClearGamePP();

    // ---- events ----
    MulticastEvent<>& OnMoneyChangeEvent() { return Lazy(onMoneyChangeEvent); }
    MulticastEvent<>& OnLevelRewardRecievedEvent() { return Lazy(onLevelRewardRecievedEvent); }
    MulticastEvent<>& OnOpenOfflineBonusPanelEvent() { return Lazy(onOpenOfflineBonusPanelEvent); }
    MulticastEvent<>& OnHideOfflineBonusPanelEvent() { return Lazy(onHideOfflineBonusPanelEvent); }
    MulticastEvent<int32_t>& OnLevelChangedEvent() { return Lazy(onLevelChangedEvent); }
    static MulticastEvent<>& OnClearGamePPEvent();

protected:
    void Update() override;

private:
    void Initialize() override;
    Routine OfflinePass();
    float LevelRewardFloat() const;
    float MiniGameRewardFloat() const;

    template <class E>
    static E& Lazy(std::unique_ptr<E>& slot) {
        if (!slot)
            slot = std::make_unique<E>();
        return *slot;
    }

    std::unique_ptr<MulticastEvent<>> onMoneyChangeEvent;
    std::unique_ptr<MulticastEvent<>> onLevelRewardRecievedEvent;
    std::unique_ptr<MulticastEvent<>> onOpenOfflineBonusPanelEvent;
    std::unique_ptr<MulticastEvent<>> onHideOfflineBonusPanelEvent;
    std::unique_ptr<MulticastEvent<int32_t>> onLevelChangedEvent;
};

} // namespace ec
