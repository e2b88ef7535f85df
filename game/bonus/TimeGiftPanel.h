#pragma once
// TimeGiftPanel: the single instance that runs the daily time gifts (the controller; the interface's window
// record of the same name is GeneratedUI::TimeGiftPanel). A day has a row of five gifts; each becomes
// available a configured waiting time after the previous one was taken (the first one after the day
// began) and is taken with the take button, or twice with the take-twice button after a rewarded
// advertisement. A gift's prize is a roulette prize record: seconds of a timed bonus or free spins.
//
// The feature waits for network time, then sets up the day once per launch: when the stored end of the day
// ("hours24key") is missing or reached, a new day begins, ending at the next local midnight, with gift 0
// counting down from now. From then on a once-per-second update shows the countdown on the window and the
// side button, readies the take buttons when the device clock reaches the gift's moment
// ("nextTimeGiftKey"), and shows DONE once the fifth gift is taken. The day check runs only at launch. The
// gift index is stored as "currentGiftId".

#include "Button.h"
#include "Image.h"
#include "Sprite.h"
#include "Text.h"
#include "TimeSpan.h"
#include "bonus/RouletteGame.h"
#include "toolkit/EngineLocal.h"
#include "toolkit/SingletonBehaviour.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ec {

class TimeGiftPanel : public SingletonBehaviour<TimeGiftPanel> {
    EC_COMPONENT(TimeGiftPanel, SingletonBehaviour<TimeGiftPanel>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Initialize};
    static constexpr int32_t kGiftsPerDay = 5;

    enum class IconEnum : int32_t { AutoTap = 0, Money = 1, Freespin = 2, Booster = 3 };
    enum class State : int32_t { ClosedCausePrevNotOpened = 0, OpenedCausePrevOpened = 1, Taken = 2 };

    using AdCallback = std::function<void(bool)>;

    // One gift of the day's row.
    struct Reward {
        // Highlight of the current gift.
        Ref<GameObject> activeGO;
        Ref<Image> icon;
        Ref<Text> effectText;
        // The gift's waiting time in minutes.
        Ref<Text> timer;
        // Mark of a taken gift.
        Ref<GameObject> takenGO;
        IconEnum iconEnum = IconEnum::Booster;
        RouletteGame::BonusDescription bonusDescription;
        State state = State::ClosedCausePrevNotOpened;
        int32_t giftId = 0;
        // Waiting time before this gift becomes available.
        int32_t availableHour = 0;
        int32_t availableMin = 0;
        int32_t availableSec = 0;

        template <class V>
        void Reflect(V& v) {
            v.Field("activeGO", activeGO);
            v.Field("icon", icon);
            v.Field("effectText", effectText);
            v.Field("timer", timer);
            v.Field("takenGO", takenGO);
            v.Field("iconEnum", iconEnum);
            v.Field("bonusDescription", bonusDescription);
            v.Field("state", state);
            v.Field("giftId", giftId);
            v.Field("availableHour", availableHour);
            v.Field("availableMin", availableMin);
            v.Field("availableSec", availableSec);
        }

        TimeSpan WaitingTime() const { return TimeSpan(0, availableHour, availableMin, availableSec); }
        void Init(int32_t id);
        void SetTexts();
        void SetTaken();
        // The current gift: its timer and highlight shown, not taken.
        void SetCurrent();
    };

    static constexpr std::string_view hours24key = "hours24key";
    static constexpr std::string_view nextTimeGiftKey = "nextTimeGiftKey";
    static constexpr std::string_view currentGiftIdKey = "currentGiftId";

    // Indexed by IconEnum.
    std::vector<std::shared_ptr<Sprite>> icons;
    // The gifts of a day, at least five.
    std::vector<Reward> rewards;
    // The current gift was just taken; the next one's timer is being set.
    bool isGiftOpened = false;
    // Shown when the day's gifts are all taken; optional.
    Ref<GameObject> noMoreGiftsGO;
    // Take the gift, once or twice after an advertisement; when the scene leaves them empty, the gift
    // window's claim buttons (claimButton, claimX2Button) serve.
    Ref<Button> takeButton;
    Ref<Button> takeX2Button;
    // Play time of the next once-per-second update.
    float timeSkip = 0;
    bool isGameAvailbalbe = false;
    bool isRewardButtonsShown = true;
    bool isPanelOpened = false;
    bool isDebug = false;
    Color debugColor{1, 1, 1, 1};

    template <class V>
    void Reflect(V& v) {
        v.Field("icons", icons);
        v.Field("rewards", rewards);
        v.Field("isGiftOpened", isGiftOpened);
        v.Field("noMoreGiftsGO", noMoreGiftsGO);
        v.Field("takeButton", takeButton);
        v.Field("takeX2Button", takeX2Button);
        v.Field("timeSkip", timeSkip);
        v.Field("isGameAvailbalbe", isGameAvailbalbe);
        v.Field("isRewardButtonsShown", isRewardButtonsShown);
        v.Field("isPanelOpened", isPanelOpened);
        v.Field("isDebug", isDebug);
        v.Field("debugColor", debugColor);
        v.Method("ShowPanel", &TimeGiftPanel::ShowPanel);
        v.Method("Test", &TimeGiftPanel::Test);
    }

    // Index of the current gift; kGiftsPerDay or more means the day is done.
    static int32_t& currentGiftId() { return *currentGift; }

    void ActivateGame();
    void ShowPanel();
    void GoToNextGift();
    void SetCounterAvailableIn(const Reward& reward);
    void ShowTakeRewardButtons();
    void HideTakeRewardButtons();
    // For testers: the current gift becomes available in 5 seconds.
    void Test();
    bool IsLevelReached() const { return true; }
    // The take button's and the take-twice button's handlers.
    void OnClick_Take();
    void OnClick_TakeX2();

    static void ShowRewardAd(AdCallback action, const std::string& placeholder);
    // "time_reward_ads_take_x2_{0}" with the gift number counted from 1.
    static std::string TakeX2Placement(int32_t giftId);

protected:
    void Update() override;

private:
    static inline EngineLocal<int32_t> currentGift;

    void Initialize() override;
    void SetUpDay();
    void OnTakeX2Answered(bool watched);
    // Marks the current gift taken and pays its prize `times` times.
    void TakeCurrentGift(int times);
    Reward* CurrentReward();
};

template <>
struct EnumNames<TimeGiftPanel::IconEnum> {
    static constexpr std::array<std::pair<int, const char*>, 4> values{
        {{0, "AutoTap"}, {1, "Money"}, {2, "Freespin"}, {3, "Booster"}}};
};

template <>
struct EnumNames<TimeGiftPanel::State> {
    static constexpr std::array<std::pair<int, const char*>, 3> values{
        {{0, "ClosedCausePrevNotOpened"}, {1, "OpenedCausePrevOpened"}, {2, "Taken"}}};
};

} // namespace ec
