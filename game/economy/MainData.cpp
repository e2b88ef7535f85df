/*
 * Keeps the working copy of money, level and upgrade levels, loaded in Initialize and saved
 * through CacheUtil. Earnings, cheats and rewards all pay through AddMoney, which stores the new
 * total and sets isMoneyChanged for Update to announce. A tripled reward first goes to ShowAds and
 * is paid in its callback. The offline pass compares the clock with the stored close time and
 * leaves ips and timeToReward for GetOfflineRewardValue to turn into an amount.
 */
#include "economy/MainData.h"

#include "Clock.h"
#include "Log.h"
#include "NumberCulture.h"
#include "ads/ShowAds.h"
#include "economy/CacheUtil.h"
#include "economy/PrefsStore.h"
#include "economy/Utility.h"
#include "toolkit/BoolText.h"
#include "toolkit/DLog.h"

#include <cmath>
#include <fmt/format.h>

namespace ec {

namespace {
// A value outside the enum is shown as its number, so a trace still tells what was passed.
std::string RewardTypeText(MainData::RewardType type) {
    switch (type) {
    case MainData::RewardType::Level:
        return "Level";
    case MainData::RewardType::MiniGame:
        return "MiniGame";
    case MainData::RewardType::Offline:
        return "Offline";
    }
    return std::to_string(static_cast<int32_t>(type));
}

// The keys of the progress reset, in the order they are deleted.
constexpr std::string_view progressKeys[] = {"CloseTime", "currentLevel",   "money",        "lastExitTime",
                                             "level",     "freeSpinsCount", "currentGiftId"};
} // namespace

void MainData::Initialize() {
    if (isDebug)
        DLog::D<MainData>("MainData.DebugEnabled");
    // Must come before the loads: the deleted keys then read as missing and give their defaults,
    // as long as the caches do not hold them yet.
    if (clearStoreOnStart) {
        Log::Error("MainData: clearStoreOnStart is on, so the stored progress was cleared at launch");
        ClearGamePP();
    }
    // The default must be a double, because its type picks the overload: an integer would read the
    // key through the integer cache and refuse the stored text.
    money = CacheUtil::Get(moneyKey, startWithMoney ? 8000.0 : 200.0);
    currentLevel = CacheUtil::Get(currentLevelKey, int32_t{0});
    // Level numbers count up from 0 without an upper end (random levels follow the catalogue), so only a
    // negative number (a damaged or edited store) is out of range; it would leave the game without a level.
    if (currentLevel < 0) {
        Log::Errorf("MainData: the stored \"{}\" is {}, below the first level; playing level 0",
                    currentLevelKey, currentLevel);
        currentLevel = 0;
    }
    netUpgradeLevel = CacheUtil::Get(netUpgradeLevelKey, int32_t{0});
    speedUpgradeLevel = CacheUtil::Get(speedUpgradeLevelKey, int32_t{0});
    earningUpgradeLevel = CacheUtil::Get(earningUpgradeLevelKey, int32_t{0});
    SetEnabled(true);
}

void MainData::Update() {
    if (!isMoneyChanged)
        return;
    // Cleared before raising, so a listener that changes money again gets that change announced too.
    isMoneyChanged = false;
    // Null means nobody has asked for the event yet. The change is then dropped, not kept for a
    // later subscriber.
    if (onMoneyChangeEvent)
        onMoneyChangeEvent->Invoke();
}

// ---- money ----------------------------------------------------------------------------------------------

void MainData::AddMoney(double _value) {
    // One NaN or infinity would stay in the total through every later addition, so it is stopped
    // before the sum.
    if (!std::isfinite(_value)) {
        Log::Errorf("MainData.AddMoney: refused the amount {}; money stays {}",
                    NumberCulture::DoubleToText(_value), NumberCulture::DoubleToText(money));
        return;
    }
    // There is no lower bound here: a negative amount larger than the balance takes money below
    // zero.
    money += _value;
    CacheUtil::Set(moneyKey, money);
    isMoneyChanged = true;
}

void MainData::AddEarnings() {
    AddMoney(static_cast<double>(GetEarningsValue()));
}

// Level 0 earns 30 and level 2 earns (2 + 1) * 30 = 90. The same formula stands in
// earningEffect(), so the two must change together.
float MainData::GetEarningsValue() const {
    return static_cast<float>(earningUpgradeLevel + 1) * 30.0f;
}

void MainData::CheatMoney() {
    AddMoney(100000);
}

// ---- rewards --------------------------------------------------------------------------------------------

float MainData::LevelRewardFloat() const {
    // Grows by a fixed step per level, not by compounding: with the defaults, level 5 gives 600 *
    // (0.1 * 5 + 1) = 900.
    return baseLevelReward * (nextLevelRewardPercent * static_cast<float>(currentLevel) + 1.0f);
}

float MainData::MiniGameRewardFloat() const {
    return baseMiniGameReward * (nextMiniGameRewardPercent * static_cast<float>(currentLevel) + 1.0f);
}

double MainData::GetLevelRewardValue() const {
    return static_cast<double>(LevelRewardFloat());
}

double MainData::GetMiniGameRewardValue() const {
    return static_cast<double>(MiniGameRewardFloat());
}

// Not a plain getter: it zeroes the stored close time, so the next offline pass offers nothing
// until a new time is stored. timeToReward is kept, so a second call computes the same amount
// again.
double MainData::GetOfflineRewardValue() {
    if (isDebug)
        DLog::D<MainData>("GetOfflineRewardValue");
    pastCloseTime = 0;
    CacheUtil::Set(closeTimeKey, int32_t{0});
    // The cap is written back to the field: an absence of 20000 seconds becomes 18000.
    if (timeToReward > maxOfflineSeconds)
        timeToReward = maxOfflineSeconds;
    reward = ips * static_cast<double>(timeToReward) * static_cast<double>(offlineIncomeMul);
    return reward;
}

// Returns the amount as a number. Asking for the offline reward also clears the close time, so it
// should not be called just to refresh a display.
double MainData::GetRewardText(RewardType _rewardType) {
    switch (_rewardType) {
    case RewardType::Level:
        return GetLevelRewardValue();
    case RewardType::MiniGame:
        return GetMiniGameRewardValue();
    case RewardType::Offline:
        return GetOfflineRewardValue();
    }
    return 0;
}

// Pays _multi times the reward of the given type; a value outside the enum pays nothing. Only the
// offline case raises an event here, and the level event is left to TryAddLevelReward.
void MainData::AddReward(RewardType rewardType, int32_t _multi) {
    // The offline reward is computed once and used for the trace and the payment alike.
    double offline = rewardType == RewardType::Offline ? GetOfflineRewardValue() : 0.0;
    if (isDebug) {
        double shown = rewardType == RewardType::Offline ? offline * _multi : _multi * GetLevelRewardValue();
        DLog::D<MainData>(fmt::format("MainData.GetReward({},{},money:{}", RewardTypeText(rewardType), _multi,
                                      NumberCulture::DoubleToText(shown)));
    }
    switch (rewardType) {
    case RewardType::Offline:
        AddMoney(offline * _multi);
        // Raised after the payment, so listeners already see the new money.
        OnHideOfflineBonusPanelEvent().Invoke();
        break;
    case RewardType::MiniGame:
        AddMoney(_multi * GetMiniGameRewardValue());
        break;
    case RewardType::Level:
        AddMoney(_multi * GetLevelRewardValue());
        break;
    }
}

void MainData::TryAddLevelReward(bool isX3) {
    if (isDebug)
        DLog::D<MainData>(fmt::format("TryAddLevelReward {}", BoolText(isX3)));
    if (isX3) {
        Ref<ShowAds> ads = ShowAds::Instance();
        // This path ends without a payment and without OnLevelRewardRecievedEvent.
        if (!ads) {
            Log::Error("MainData.TryAddLevelReward: no ShowAds in the scene, so the tripled reward cannot be "
                       "offered");
            return;
        }
        // Paid through the instance found when the advertisement answers, at the level reached by then.
        ads->ShowRewardAd(
            [] {
                Ref<MainData> self = Instance();
                if (!self)
                    return;
                if (isDebug)
                    DLog::D<MainData>("RewardRecieved True");
                self->AddReward(RewardType::Level, 3);
                self->OnLevelRewardRecievedEvent().Invoke();
            },
            levelRewardPlacement, nullptr);
        return;
    }
    if (isDebug)
        DLog::D<MainData>("RewardRecieved False");
    AddReward(RewardType::Level, 1);
    // The event must follow the payment: the reward is computed from currentLevel, so a listener
    // that raised the level first would change the amount.
    OnLevelRewardRecievedEvent().Invoke();
}

// Takes the same two paths as TryAddLevelReward, but no reward event follows the payment; the
// change shows only through the money announcement.
void MainData::TryAddMinigameReward(bool isX3) {
    if (isDebug)
        DLog::D<MainData>(fmt::format("TryAddMinigameReward {}", BoolText(isX3)));
    if (isX3) {
        Ref<ShowAds> ads = ShowAds::Instance();
        if (!ads) {
            Log::Error(
                "MainData.TryAddMinigameReward: no ShowAds in the scene, so the tripled reward cannot be "
                "offered");
            return;
        }
        ads->ShowRewardAd(
            [] {
                Ref<MainData> self = Instance();
                if (!self)
                    return;
                if (isDebug)
                    DLog::D<MainData>("RewardRecieved True");
                self->AddReward(RewardType::MiniGame, 3);
            },
            levelRewardPlacement, nullptr);
        return;
    }
    if (isDebug)
        DLog::D<MainData>("RewardRecieved False");
    AddReward(RewardType::MiniGame, 1);
}

// ---- level ----------------------------------------------------------------------------------------------

void MainData::IncreaceLevel() {
    currentLevel = currentLevel + 1;
    // Stored before the event, so a listener that reads the key gets the new level.
    CacheUtil::Set(currentLevelKey, currentLevel);
    OnLevelChangedEvent().Invoke(currentLevel);
}

// ---- offline income -------------------------------------------------------------------------------------

void MainData::OpenOfflinePanel() {
    if (isDebug)
        DLog::D<MainData>("OpenOfflinePanel");
    StartCoroutine(OfflinePass());
}

Routine MainData::OfflinePass() {
    // Asks the store itself, so a close time cached earlier cannot hide the stored one. A missing
    // key is created as 0, which stands for no close time.
    if (PrefsStore::HasKey(closeTimeKey)) {
        pastCloseTime = PrefsStore::GetInt(closeTimeKey, 0);
    } else {
        CacheUtil::Set(closeTimeKey, int32_t{0});
        pastCloseTime = 0;
    }
    // Taken before the wait, so the pause does not count as absence. Milliseconds are cut to whole
    // seconds to match the stored time.
    nowTime = static_cast<int32_t>(Clock::UnixMillis() / 1000);
    co_await WaitForSeconds(0.4f);
    ips = GetCurrentIPS();
    // Without the check for 0, the absence would span the whole Unix time. The limit below is
    // strict: exactly 120 seconds is too short, 121 is enough, and a clock set back gives a
    // negative absence that also fails.
    if (ips != 0 && pastCloseTime != 0) {
        timeToReward = nowTime - pastCloseTime;
        if (timeToReward > minOfflineSeconds)
            OnOpenOfflineBonusPanelEvent().Invoke();
    }
}

// ---- class-wide -----------------------------------------------------------------------------------------

SdkParameters MainData::GetStandartParameters() {
    SdkParameters parameters;
    // Needs a live instance when called. Levels are reported from 1, so currentLevel 0 is sent as
    // 1.
    parameters["Level Number"] = static_cast<int64_t>(Instance()->currentLevel + 1);
    return parameters;
}

// The three upgrade level keys are not in progressKeys, so they survive the reset. The event comes
// last, when the listed keys are already gone.
void MainData::ClearGamePP() {
    Log::Info("Game PP Cleared");
    for (std::string_view key : progressKeys)
        PrefsStore::DeleteKey(key);
    OnClearGamePPEvent().Invoke();
}

// The local static is created on the first call, so handlers can be added before any MainData
// exists and stay when the instance goes.
MulticastEvent<>& MainData::OnClearGamePPEvent() {
    static MulticastEvent<> event;
    return event;
}

} // namespace ec
