/*
 * Hands out the day's gifts one after another, each after its own waiting time. Initialize hides
 * the interface and waits for network time; SetUpDay then resets or restores the gift index and
 * enables the component. About once a second Update checks the stored moment of the next gift and
 * offers the buttons when it is reached. Taking a gift pays it through BonusDescription::Apply,
 * raises and stores the index and starts the next wait. When no further wait is started,
 * isGiftOpened stays set and stops the offer.
 */
#include "bonus/TimeGiftPanel.h"

#include "Clock.h"
#include "Log.h"
#include "Sound.h"
#include "Time.h"
#include "bonus/BonusPanels.h"
#include "bonus/RewardAdHook.h"
#include "economy/CacheUtil.h"
#include "economy/TimeManager.h"
#include "toolkit/BoolText.h"
#include "toolkit/CoroutineActions.h"
#include "toolkit/DLog.h"

#include <fmt/format.h>

namespace ec {

namespace {
constexpr float kTakeButtonDelay = 2;

void SetShown(const Ref<GameObject>& go, bool value) {
    if (go)
        go->SetActive(value);
}

void SetShown(const Ref<Button>& button, bool value) {
    if (button)
        button->gameObject().SetActive(value);
}

void SetShown(const Ref<Text>& label, bool value) {
    if (label)
        label->gameObject().SetActive(value);
}

void SetLabel(const Ref<Text>& label, std::string text) {
    if (label)
        label->text = std::move(text);
}
} // namespace

// ---- Reward -----------------------------------------------------------------------------------------------

void TimeGiftPanel::Reward::Init(int32_t id) {
    const TimeGiftPanel& owner = *TimeGiftPanel::Instance();
    size_t iconIndex = static_cast<size_t>(iconEnum);
    // An index past the icon list leaves the sprite as it was.
    if (icon && iconIndex < owner.icons.size())
        icon->sprite = owner.icons[iconIndex];
    giftId = id;
    SetTexts();
    // With a current index of 2, gifts 0 and 1 are shown as taken, gift 2 as active and the later
    // ones as closed.
    if (giftId < currentGiftId()) {
        SetTaken();
        return;
    }
    state = giftId == currentGiftId() ? State::OpenedCausePrevOpened : State::ClosedCausePrevNotOpened;
    SetShown(timer, true);
    SetShown(activeGO, giftId == currentGiftId());
    SetShown(takenGO, false);
    // This is the whole waiting time, not a countdown: 1 hour and 30 minutes gives "90 min".
    SetLabel(timer, fmt::format("{0} min", availableHour * 60 + availableMin));
}

void TimeGiftPanel::Reward::SetTexts() {
    bool inSeconds = bonusDescription.type == BonusController::BonusType::Boost ||
                     bonusDescription.type == BonusController::BonusType::AutoClick;
    SetLabel(effectText,
             fmt::format("{0} {1}", static_cast<int32_t>(bonusDescription.effect), inSeconds ? "sec" : ""));
}

void TimeGiftPanel::Reward::SetTaken() {
    state = State::Taken;
    SetShown(takenGO, true);
    SetShown(timer, false);
    SetShown(activeGO, false);
}

void TimeGiftPanel::Reward::SetCurrent() {
    SetShown(timer, true);
    state = State::OpenedCausePrevOpened;
    SetShown(activeGO, true);
    SetShown(takenGO, false);
}

// ---- set-up -----------------------------------------------------------------------------------------------

void TimeGiftPanel::Initialize() {
    GeneratedUI* ui = BonusPanels::Records();
    // Without buttons of its own the controller takes the gift window's claim buttons.
    if (ui && !takeButton)
        takeButton = ui->timeGiftPanel.claimButton;
    if (ui && !takeX2Button)
        takeX2Button = ui->timeGiftPanel.claimX2Button;
    // The buttons start marked as shown, so this hides both.
    HideTakeRewardButtons();
    if (ui)
        ui->timeGiftPanel.SetPanelActive(false, false);
    isGiftOpened = false;
    if (takeButton)
        takeButton->interactable = false;
    if (ui)
        SetShown(ui->sideBoostButtonPanel.giftOpenButtonPanel, false);
    // Updates stay off until SetUpDay turns them on, because the gift index has not been loaded
    // yet.
    SetEnabled(false);
    Ref<TimeGiftPanel> self = this;
    CoroutineActions::WaitForConditionAndDoAction(
        [] {
            Ref<TimeManager> tm = TimeManager::Instance();
            return tm && tm->internetTime.has_value();
        },
        [self] {
            if (TimeGiftPanel* panel = self.Get())
                panel->SetUpDay();
        });
}

void TimeGiftPanel::SetUpDay() {
    Ref<TimeManager> tm = TimeManager::Instance();
    bool dateExist = tm->IsDateExist(hours24key);
    bool netDateReached = tm->IsNetDateReached(hours24key);
    if (isDebug) {
        DLog::D<TimeGiftPanel>(fmt::format("DateExist: {0}", BoolText(dateExist)));
        DLog::D<TimeGiftPanel>(fmt::format("IsNetDateReached: {0}", BoolText(netDateReached)));
    }
    // A first launch and a passed day end are treated alike: the index returns to 0 and the first
    // gift's wait begins. Otherwise the stored index and the running wait are kept, so a restart
    // within the day loses no progress.
    if (!dateExist || netDateReached) {
        // The next local midnight; the fraction of the current second is kept.
        DateTime now = Clock::LocalNow();
        // At 15:20:30.4 this adds a day and takes off 15 h 20 min 30 s, which gives 00:00:00.4 of
        // the next day.
        DateTime dayEnd = now.AddDays(1) - TimeSpan(0, now.Hour(), now.Minute(), now.Second());
        tm->SetAvailableExactTime(hours24key, dayEnd);
        currentGiftId() = 0;
        CacheUtil::Set(currentGiftIdKey, int32_t{0});
        if (!rewards.empty())
            SetCounterAvailableIn(rewards[0]);
    }
    // Both paths read the index from the cache, since the reset above has stored its 0. It has to
    // be loaded before the loop because Init compares each gift with it.
    currentGiftId() = CacheUtil::Get(currentGiftIdKey, int32_t{0});
    for (size_t i = 0; i < rewards.size(); ++i)
        rewards[i].Init(static_cast<int32_t>(i));
    // Sets isGameAvailbalbe before updates are enabled; otherwise Update would call this again,
    // add a second open listener and open the panel unasked.
    ActivateGame();
    if (GeneratedUI* ui = BonusPanels::Records())
        if (Button* close = ui->timeGiftPanel.closeButton.Get()) {
            Ref<TimeGiftPanel> self = this;
            close->onClick.AddListener([self] {
                TimeGiftPanel* panel = self.Get();
                if (!panel)
                    return;
                if (GeneratedUI* records = BonusPanels::Records())
                    records->timeGiftPanel.SetPanelActive(false, false);
                panel->isPanelOpened = false;
            });
        }
    SetEnabled(true);
}

void TimeGiftPanel::ActivateGame() {
    isGameAvailbalbe = true;
    GeneratedUI* ui = BonusPanels::Records();
    if (!ui)
        return;
    SetShown(ui->sideBoostButtonPanel.giftOpenButtonPanel, true);
    if (Button* open = ui->sideBoostButtonPanel.giftOpenButton.Get()) {
        Ref<TimeGiftPanel> self = this;
        open->onClick.AddListener([self] {
            if (self)
                self->ShowPanel();
        });
    }
}

void TimeGiftPanel::ShowPanel() {
    if (GeneratedUI* ui = BonusPanels::Records())
        ui->timeGiftPanel.SetPanelActive(true, false);
    isPanelOpened = true;
}

void TimeGiftPanel::SetCounterAvailableIn(const Reward& reward) {
    TimeSpan span = reward.WaitingTime();
    if (isDebug)
        DLog::D<TimeGiftPanel>(fmt::format("Set {0} : {0} {1}", nextTimeGiftKey, span.ToString()));
    // Counts from now, so a gift's wait begins when the gift before it is taken, not when that one
    // became ready.
    TimeManager::Instance()->SetAvailableIn(nextTimeGiftKey, span, true);
    isGiftOpened = false;
}

void TimeGiftPanel::Test() {
    TimeManager::Instance()->SetAvailableIn(nextTimeGiftKey, TimeSpan(0, 0, 0, 5), true);
}

// ---- the per-second update --------------------------------------------------------------------------------

void TimeGiftPanel::Update() {
    float now = Time::time();
    if (now <= timeSkip)
        return;
    // A pass at 10.3 seconds sets this to 11.3, and the frames up to that time return early.
    timeSkip = now + 1;

    if (!isGameAvailbalbe) {
        ActivateGame();
        ShowPanel();
    }
    Ref<TimeManager> tm = TimeManager::Instance();
    GeneratedUI* ui = BonusPanels::Records();
    std::string countdown = tm->GetDifference(nextTimeGiftKey, false).ToString();
    if (ui)
        SetLabel(ui->timeGiftPanel.timerText, countdown);
    Ref<Text> counter = ui ? ui->sideBoostButtonPanel.giftCounterMainUIText : Ref<Text>();
    // The index is also the number of gifts already passed, so from 5 on nothing is offered.
    if (currentGiftId() > 4) {
        SetLabel(counter, "DONE");
        return;
    }
    if (isGiftOpened)
        return;
    if (tm->IsLocalDateReached(nextTimeGiftKey)) {
        // With the panel closed the buttons stay as they are; a later pass shows them once it is
        // open.
        if (isPanelOpened)
            ShowTakeRewardButtons();
        SetLabel(counter, "READY");
        Ref<TimeGiftPanel> self = this;
        if (takeButton) {
            takeButton->interactable = true;
            // This branch runs again on each pass while the gift is ready. Without the removal
            // each pass would add a listener, and one click would call OnClick_Take several times.
            takeButton->onClick.RemoveAllListeners();
            takeButton->onClick.AddListener([self] {
                if (self)
                    self->OnClick_Take();
            });
        }
        if (takeX2Button) {
            takeX2Button->onClick.RemoveAllListeners();
            takeX2Button->onClick.AddListener([self] {
                if (self)
                    self->OnClick_TakeX2();
            });
        }
        return;
    }
    SetLabel(counter, countdown);
    if (isPanelOpened)
        HideTakeRewardButtons();
}

void TimeGiftPanel::ShowTakeRewardButtons() {
    // Update calls this on each pass while a gift is ready. Without the guard each pass would hide
    // the take button again and start another delay.
    if (isRewardButtonsShown)
        return;
    if (isDebug)
        DLog::D<TimeGiftPanel>("ShowTakeRewardButtons()");
    isRewardButtonsShown = true;
    SetShown(takeX2Button, true);
    SetShown(takeButton, false);
    Ref<TimeGiftPanel> self = this;
    CoroutineActions::ExecuteAction(kTakeButtonDelay, [self] {
        TimeGiftPanel* panel = self.Get();
        // Taking the gift hides the take-twice button, so a delay that ends afterwards does not
        // bring the take button back.
        if (panel && panel->takeX2Button && panel->takeX2Button->gameObject().ActiveInHierarchy())
            SetShown(panel->takeButton, true);
    });
}

void TimeGiftPanel::HideTakeRewardButtons() {
    if (!isRewardButtonsShown)
        return;
    if (isDebug)
        DLog::D<TimeGiftPanel>("HideTakeRewardButtons()");
    isRewardButtonsShown = false;
    SetShown(takeX2Button, false);
    SetShown(takeButton, false);
}

// ---- taking a gift ----------------------------------------------------------------------------------------

TimeGiftPanel::Reward* TimeGiftPanel::CurrentReward() {
    int32_t id = currentGiftId();
    // An index equal to the size is already out of range: with 5 gifts the valid ones are 0 to 4.
    if (id < 0 || static_cast<size_t>(id) >= rewards.size()) {
        Log::Errorf("TimeGiftPanel: there is no gift {} (the scene has {})", id, rewards.size());
        return nullptr;
    }
    return &rewards[static_cast<size_t>(id)];
}

void TimeGiftPanel::TakeCurrentGift(int times) {
    Reward* reward = CurrentReward();
    if (!reward)
        return;
    reward->SetTaken();
    Sound::Play("gift");
    for (int i = 0; i < times; ++i)
        reward->bonusDescription.Apply();
}

void TimeGiftPanel::OnClick_Take() {
    // Has to come before GoToNextGift, which raises the index CurrentReward reads; in the other
    // order the next gift would be paid.
    TakeCurrentGift(1);
    if (takeButton)
        takeButton->interactable = false;
    // Set before GoToNextGift because starting the next wait clears it; set afterwards, it would
    // block the next gift.
    isGiftOpened = true;
    GoToNextGift();
    HideTakeRewardButtons();
    if (takeButton)
        takeButton->onClick.RemoveAllListeners();
}

void TimeGiftPanel::OnClick_TakeX2() {
    Ref<TimeGiftPanel> self = this;
    ShowRewardAd(
        [self](bool watched) {
            if (self)
                self->OnTakeX2Answered(watched);
        },
        TakeX2Placement(currentGiftId()));
}

void TimeGiftPanel::OnTakeX2Answered(bool watched) {
    // An unwatched advertisement changes nothing, so the gift stays current and can still be
    // taken.
    if (!watched) {
        if (isDebug)
            DLog::D<TimeGiftPanel>("Error get time reward");
        return;
    }
    TakeCurrentGift(2);
    if (takeX2Button)
        takeX2Button->interactable = false;
    isGiftOpened = true;
    GoToNextGift();
    HideTakeRewardButtons();
    if (takeX2Button)
        takeX2Button->onClick.RemoveAllListeners();
}

void TimeGiftPanel::GoToNextGift() {
    SetShown(takeButton, false);
    SetShown(takeX2Button, false);
    ++currentGiftId();
    // Stored at once, so a restart on the same day goes on with the next gift instead of offering
    // this one again.
    CacheUtil::Set(currentGiftIdKey, currentGiftId());
    if (currentGiftId() < kGiftsPerDay) {
        SetShown(noMoreGiftsGO, false);
        // If the scene has fewer gifts than kGiftsPerDay, CurrentReward logs the missing one and
        // returns null, and no new wait starts.
        if (Reward* next = CurrentReward()) {
            next->SetCurrent();
            SetCounterAvailableIn(*next);
        }
        return;
    }
    SetShown(noMoreGiftsGO, true);
}

void TimeGiftPanel::ShowRewardAd(AdCallback action, const std::string& placeholder) {
    RewardAdHook::Show(std::move(action), placeholder);
}

std::string TimeGiftPanel::TakeX2Placement(int32_t giftId) {
    // Placements count from 1, so gift 0 asks for "time_reward_ads_take_x2_1".
    return fmt::format("time_reward_ads_take_x2_{0}", giftId + 1);
}

} // namespace ec
