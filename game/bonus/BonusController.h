#pragma once
// BonusController: the single instance that runs the timed bonuses. Each bonus has an offer button that
// pops up after a random pause, stays up for a while with an emptying ring and goes away again, and an
// activity that, once started (by taking the offer through a rewarded advertisement, or directly by a
// roulette prize or a time gift), counts its remaining seconds of play time down on a timer label. The
// bonuses are grouped by location: only the selected location's group is shown, every group's timers run.
//
// The two state machines of a bonus are independent: the offer (waiting -> showing -> waiting with a new
// pause) and the activity (inactive -> active -> inactive when its time is used up; activating a running
// bonus adds time). While a bonus is active its offer does not pop up, but its pause keeps running down.
// The activity state is stored under the bonus's key prefix when the application quits and read back on the
// controller's first frame; the offer state is not stored.
//
// In this game the bonuses have no effect on play (IsBoosted and IsBonusActive answer false, the
// auto-click actions are empty) and the offer's advertisement goes to RewardAdHook, where nothing is
// attached. Main thread only.

#include "Animator.h"
#include "Button.h"
#include "Image.h"
#include "Text.h"
#include "toolkit/SingletonBehaviour.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ec {

class BonusController : public SingletonBehaviour<BonusController> {
    EC_COMPONENT(BonusController, SingletonBehaviour<BonusController>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Initialize};

    enum class BonusType : int32_t { Boost = 0, AutoClick = 1, Vip = 2, Money = 3, FreeSpin = 4 };

    using Action = std::function<void()>;
    using AdCallback = std::function<void(bool)>;

    // One bonus: its offer button, its timer and its activity.
    struct Bonus {
        BonusType bonusType = BonusType::Boost;
        // Range (x = minimum, y = maximum) of the random pause before the offer pops up again, seconds.
        Vector2 newDelay{30, 40};
        float delayToShow = 0;
        // How long the offer stays up, and how much of it is left, seconds.
        float defaultShowTime = 30;
        float showingTime = 0;
        // Seconds granted when the offer is taken, and the activity left, seconds of play time.
        float defaultActiveTime = 0;
        float activeTime = 0;
        bool isActive = false;
        bool isShowing = false;
        // Shows and hides the offer button through "isOpen".
        Ref<Animator> showAnimator;
        // Shows and hides the timer through "isOpen"; optional.
        Ref<Animator> timeAnimator;
        // The activity left as MM:SS; optional.
        Ref<Text> timeText;
        Ref<Button> button;
        // The ring that empties while the offer is up.
        Ref<Image> circleSlider;
        // Prefix of the two store keys: saveString + "isActive", saveString + "activeTime".
        std::string saveString;
        // Placement handed to the advertisement hook.
        std::string spaceCorePlacement;
        // Run when the activity starts and ends; optional, not scene data.
        Action activateAction;
        Action deactivateAction;

        template <class V>
        void Reflect(V& v) {
            v.Field("bonusType", bonusType);
            v.Field("newDelay", newDelay);
            v.Field("delayToShow", delayToShow);
            v.Field("defaultShowTime", defaultShowTime);
            v.Field("showingTime", showingTime);
            v.Field("defaultActiveTime", defaultActiveTime);
            v.Field("activeTime", activeTime);
            v.Field("isActive", isActive);
            v.Field("isShowing", isShowing);
            v.Field("showAnimator", showAnimator);
            v.Field("timeAnimator", timeAnimator);
            v.Field("timeText", timeText);
            v.Field("button", button);
            v.Field("circleSlider", circleSlider);
            v.Field("saveString", saveString);
            v.Field("spaceCorePlacement", spaceCorePlacement);
        }

        std::string IsActiveKey() const { return saveString + "isActive"; }
        std::string ActiveTimeKey() const { return saveString + "activeTime"; }

        // Starts the activity, or extends a running one, by `time` seconds (defaultActiveTime for 0).
        void Activate(float time);
        // Reads the stored activity and gives the offer button its listener. The listener finds this bonus
        // again through the controller and the two indices, so it never holds the record itself.
        void LoadState(Ref<BonusController> owner, size_t house, size_t index);
        void SaveState() const;
        void DeleteState() const;

        void SetNewDelay();
        void TryShow();
        void Show();
        void TryHide();
        void TickActive(float time);
        void UpdateTimeText();
        void UpdateAnimators();

        // The offer's advertisement answered: watched (true) starts the bonus, refused logs the failure.
        void OnOfferAnswered(bool watched);
    };

    // The bonuses of one location.
    struct LocationBonuses {
        // Holds the location's offer buttons and timers.
        Ref<GameObject> mainGO;
        std::vector<Bonus> bonuses;
        // The location's index in the controller's list, set on the first frame.
        int32_t houseId = 0;
        bool isVisible = false;
        // When true, visibility is applied only when it changes.
        bool isStateSet = false;

        template <class V>
        void Reflect(V& v) {
            v.Field("mainGO", mainGO);
            v.Field("bonuses", bonuses);
            v.Field("houseId", houseId);
            v.Field("isVisible", isVisible);
            v.Field("isStateSet", isStateSet);
        }

        bool isSelected() const { return houseId == LocationBonusId; }
        void InitHouseId(int32_t id) { houseId = id; }
        void SetVisible(bool value);
        void DeletePP() const;
        bool IsBonusActive(BonusType bonusType) const;
    };

    // The selected location; no game code changes it.
    static inline int32_t LocationBonusId = 0;

    std::vector<LocationBonuses> houses;
    bool isDebug = false;
    Color debugColor{1, 1, 1, 1};

    template <class V>
    void Reflect(V& v) {
        v.Field("houses", houses);
        v.Field("isDebug", isDebug);
        v.Field("debugColor", debugColor);
        v.Method("DeletePP", &BonusController::DeletePP);
    }

    // Deletes both store keys of every bonus; the running bonuses keep their state in memory.
    void DeletePP();
    bool IsBoosted() const { return false; }
    // The location of `LocationBonusId` clamped to 0..1000, or null when there is no such location.
    LocationBonuses* SelectedHouse();

    static void ShowRewardAd(AdCallback action, const std::string& placeholder);
    static bool IsRewardAdReady() { return true; }

protected:
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    void Initialize() override;
};

template <>
struct EnumNames<BonusController::BonusType> {
    static constexpr std::array<std::pair<int, const char*>, 5> values{
        {{0, "Boost"}, {1, "AutoClick"}, {2, "Vip"}, {3, "Money"}, {4, "FreeSpin"}}};
};

} // namespace ec
