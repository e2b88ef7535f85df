#pragma once
// RouletteGame: the single instance of the six-slot prize wheel. A spin draws the prize first and then
// turns the wheel backwards (decreasing angle) so that it decelerates onto that slot: slot r sits at
// 60·r degrees and the wheel rests at 360 − 60·r. At the end the prize is shown on the roulette prize
// window, whose take button pays it once and take-twice button twice (after a rewarded advertisement).
//
// Beside the wheel runs the free-spin timer on network time: while fewer than maxFreeSpins are held, a
// spin is earned every interval (hoursToNew h 0 min secondsToNew s) at exact steps from the stored moment
// "FreeSpin", at most one per frame, and the time to the next one is shown on the side button panel. The
// count is stored under "freeSpinsCount" on every change and read back at launch, with the scene's value
// as the default, so earned spins survive a restart.
//
// BonusDescription, a prize record, is shared with the time gifts, which pay their gifts through it.

#include "TimeSpan.h"
#include "Transform.h"
#include "bonus/BonusController.h"
#include "toolkit/SingletonBehaviour.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ec {

class RouletteFreeSlot;

class RouletteGame : public SingletonBehaviour<RouletteGame> {
    EC_COMPONENT(RouletteGame, SingletonBehaviour<RouletteGame>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::None};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    static constexpr std::string_view freeSpinKey = "FreeSpin";
    static constexpr std::string_view freeSpinsCountKey = "freeSpinsCount";

    using AdCallback = std::function<void(bool)>;

    // A prize: seconds of a timed bonus, a number of free spins, or money.
    struct BonusDescription {
        BonusController::BonusType type = BonusController::BonusType::Boost;
        // Seconds for Boost and AutoClick; free spins for FreeSpin (truncated to a whole number).
        float effect = 0;

        template <class V>
        void Reflect(V& v) {
            v.Field("type", type);
            v.Field("effect", effect);
        }

        // Boost and AutoClick: activates every bonus of that kind of the selected location for `effect`
        // seconds; FreeSpin: adds the spins (and stores the count); Money and Vip pay nothing.
        void Apply() const;
        // The money prize pays nothing in this game.
        float GetMoneyRewardValue() const { return 0; }
    };

    // The free-spin timer.
    struct FreeSpin {
        int32_t freeSpins = 0;
        int32_t maxFreeSpins = 3;
        int32_t hoursToNew = 2;
        int32_t secondsToNew = 5;
        // Set once network time is known.
        bool isActive = false;

        template <class V>
        void Reflect(V& v) {
            v.Field("freeSpins", freeSpins);
            v.Field("maxFreeSpins", maxFreeSpins);
            v.Field("hoursToNew", hoursToNew);
            v.Field("secondsToNew", secondsToNew);
            v.Field("isActive", isActive);
        }

        TimeSpan Interval() const { return TimeSpan(0, hoursToNew, 0, secondsToNew); }
        bool IsReached() const;
        TimeSpan GetTimeToReward() const;
        void AddFreeSpin();
        void ConsumeFreeSpin();
        void Activate();
        // Writes freeSpins under "freeSpinsCount".
        void Store() const;
    };

    Ref<Transform> spinnerTr;
    // Easing rate of the deceleration, per second.
    float rotationSpeed1 = 2;
    // Factor of the 720 degrees-per-second limit of the deceleration.
    float rotationSpeed2 = 1;
    // Smallest turning speed, degrees per second.
    float minRotationSpeed = 120;
    FreeSpin freeSpin;
    // Current wheel angle, degrees.
    float rotation = 0;
    bool isSpinning = false;
    // Slot 0..5 of the prize of the current or last spin.
    int32_t rolledValue = 0;
    // While false, the next frame makes the roulette available.
    bool isRouletteAvailable = true;
    // The prizes have been filled into the slots.
    bool isOpened = false;
    std::vector<BonusDescription> bonuses;
    std::vector<Ref<RouletteFreeSlot>> slots;

    template <class V>
    void Reflect(V& v) {
        v.Field("spinnerTr", spinnerTr);
        v.Field("rotationSpeed1", rotationSpeed1);
        v.Field("rotationSpeed2", rotationSpeed2);
        v.Field("minRotationSpeed", minRotationSpeed);
        v.Field("freeSpin", freeSpin);
        v.Field("rotation", rotation);
        v.Field("isSpinning", isSpinning);
        v.Field("rolledValue", rolledValue);
        v.Field("isRouletteAvailable", isRouletteAvailable);
        v.Field("isOpened", isOpened);
        v.Field("bonuses", bonuses);
        v.Field("slots", slots);
        v.Method("Spin", &RouletteGame::Spin);
        v.Method("AddReward", &RouletteGame::AddReward);
        v.Method("TakeRewardX2", &RouletteGame::TakeRewardX2);
        v.Method("ConsumeFreeSpin", &RouletteGame::ConsumeFreeSpin);
    }

    void Spin();
    // Pays the prize of the last spin, twice when isX2.
    void AddReward(bool isX2);
    // The take-twice button: asks for the advertisement and pays twice once it was watched.
    void TakeRewardX2();
    // Spends a free spin (scene buttons reach the timer's operation through this).
    void ConsumeFreeSpin() { freeSpin.ConsumeFreeSpin(); }
    void ShowPanel();
    void FillBonusValues();
    void UpdateRouletteTimerText();
    void OnEvent_EndOfSpin();
    bool IsLevelReached() const { return true; }

    static void ShowRewardAd(AdCallback action, const std::string& placeholder);

protected:
    void Awake() override;
    void Update() override;

private:
    void MakeAvailable();
    void StepSpin(float dt);
};

} // namespace ec

// The slot display completes the type the wheel's slot list and its reflection need.
#include "bonus/RouletteFreeSlot.h"
