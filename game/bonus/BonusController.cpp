/*
 * Drives the timed bonuses from Update: each frame it applies every location's visibility, then
 * lets each bonus end its offer, count its activity down and run its pause, in that order. Start
 * has to come before the first Update, because it numbers the locations, restores the stored
 * activity and draws the first pause. A tap on an offer travels from the button listener through
 * ShowRewardAd to OnOfferAnswered, which calls Activate for the types that start an activity.
 */
#include "bonus/BonusController.h"

#include "Haptics.h"
#include "Log.h"
#include "Random.h"
#include "Time.h"
#include "bonus/RewardAdHook.h"
#include "economy/CacheUtil.h"
#include "economy/PrefsStore.h"
#include "toolkit/DLog.h"

#include <fmt/format.h>

namespace ec {

namespace {
constexpr std::string_view kIsOpen = "isOpen";

void SetOpen(const Ref<Animator>& animator, bool value) {
    if (animator)
        animator->SetBool(kIsOpen, value);
}

void Run(const BonusController::Action& action) {
    if (action)
        action();
}
} // namespace

// ---- Bonus ------------------------------------------------------------------------------------------------

void BonusController::Bonus::Activate(float time) {
    isActive = true;
    isShowing = false;
    showingTime = defaultShowTime;
    delayToShow = Random::Range(newDelay.x, newDelay.y);
    // Zero stands for the bonus's own default. The seconds are added, not assigned: with 20 left,
    // Activate(30) leaves 50. activateAction runs again on such an extension, while
    // deactivateAction runs once, when the total is used up.
    if (time == 0)
        time = defaultActiveTime;
    activeTime += time;
    SetOpen(timeAnimator, true);
    showAnimator->SetBool(kIsOpen, false);
    Run(activateAction);
}

void BonusController::Bonus::LoadState(Ref<BonusController> owner, size_t house, size_t index) {
    isActive = CacheUtil::Get(IsActiveKey(), false);
    activeTime = CacheUtil::Get(ActiveTimeKey(), 0.0f);
    if (isActive)
        SetOpen(timeAnimator, true);
    if (bonusType == BonusType::AutoClick) {
        activateAction = [] {
        };
        deactivateAction = [] {
        };
    }
    std::string placement = spaceCorePlacement;
    button->onClick.AddListener([owner, house, index, placement] {
        ShowRewardAd(
            [owner, house, index](bool watched) {
                // The answer may come much later: the controller, or its lists, may have changed.
                BonusController* controller = owner.Get();
                if (!controller || house >= controller->houses.size() ||
                    index >= controller->houses[house].bonuses.size())
                    return;
                controller->houses[house].bonuses[index].OnOfferAnswered(watched);
            },
            placement);
    });
}

void BonusController::Bonus::OnOfferAnswered(bool watched) {
    if (!watched) {
        Log::Info("Report Score failed");
        return;
    }
    Haptics::LightImpact();
    showAnimator->SetBool(kIsOpen, false);
    // Activate also clears isShowing, so the next UpdateAnimators keeps the offer button hidden.
    if (bonusType == BonusType::Boost || bonusType == BonusType::AutoClick)
        Activate(0);
}

void BonusController::Bonus::SaveState() const {
    CacheUtil::Set(IsActiveKey(), isActive);
    CacheUtil::Set(ActiveTimeKey(), activeTime);
}

void BonusController::Bonus::DeleteState() const {
    PrefsStore::DeleteKey(IsActiveKey());
    PrefsStore::DeleteKey(ActiveTimeKey());
}

void BonusController::Bonus::SetNewDelay() {
    isShowing = false;
    showingTime = defaultShowTime;
    delayToShow = Random::Range(newDelay.x, newDelay.y);
}

void BonusController::Bonus::TryShow() {
    if (!IsRewardAdReady()) {
        showAnimator->SetBool(kIsOpen, false);
        return;
    }
    delayToShow -= Time::deltaTime();
    // The pause keeps falling below zero during an activity, so an offer whose pause ran out
    // meanwhile appears as soon as the activity ends. Update calls TickActive before TryShow,
    // which makes that the same frame.
    if (delayToShow <= 0 && !isActive)
        Show();
}

void BonusController::Bonus::Show() {
    // SetNewDelay clears isShowing, so it has to come before the flag is raised; it also refills
    // showingTime for this offer.
    SetNewDelay();
    isShowing = true;
    showAnimator->SetBool(kIsOpen, true);
}

void BonusController::Bonus::TryHide() {
    float dt = Time::deltaTime();
    // Tested before subtracting, so showingTime stays above zero while the offer is up. With a
    // defaultShowTime of 30 and 15 seconds left, the ring is filled to 0.5.
    if (showingTime - dt <= 0) {
        // The offer ends; the state machine follows through UpdateAnimators.
        SetNewDelay();
        return;
    }
    showingTime -= dt;
    circleSlider->SetFillAmount(showingTime / defaultShowTime);
}

void BonusController::Bonus::TickActive(float time) {
    activeTime -= time;
    if (activeTime > 0) {
        UpdateTimeText();
        return;
    }
    isActive = false;
    SetOpen(timeAnimator, false);
    activeTime = 0;
    Run(deactivateAction);
}

void BonusController::Bonus::UpdateTimeText() {
    if (!timeText)
        return;
    // The fraction is dropped, so the last second of an activity reads 00:00. From 600 seconds on
    // the minutes have two digits and need no leading zero: 75 gives 01:15, 599 gives 09:59 and
    // 600 gives 10:00.
    int seconds = static_cast<int>(activeTime);
    int minutes = seconds / 60;
    int rest = seconds % 60;
    timeText->text = (seconds >= 600 ? fmt::format("{0}", minutes) : fmt::format("0{0}", minutes)) + ":" +
                     (rest > 9 ? fmt::format("{0}", rest) : fmt::format("0{0}", rest));
}

void BonusController::Bonus::UpdateAnimators() {
    showAnimator->SetBool(kIsOpen, isShowing);
    SetOpen(timeAnimator, isActive);
}

// ---- LocationBonuses --------------------------------------------------------------------------------------

void BonusController::LocationBonuses::SetVisible(bool value) {
    // Without isStateSet this branch runs every frame, which is how the animators of a shown
    // location pick up changes of isShowing and isActive.
    if (!isStateSet) {
        isVisible = value;
        mainGO->SetActive(value);
        if (value)
            for (Bonus& bonus : bonuses)
                bonus.UpdateAnimators();
        return;
    }
    if (isVisible == value)
        return;
    isVisible = value;
    mainGO->SetActive(value);
    if (value)
        for (Bonus& bonus : bonuses)
            bonus.UpdateAnimators();
}

void BonusController::LocationBonuses::DeletePP() const {
    for (const Bonus& bonus : bonuses)
        bonus.DeleteState();
}

bool BonusController::LocationBonuses::IsBonusActive(BonusType /*bonusType*/) const {
    return false;
}

// ---- BonusController --------------------------------------------------------------------------------------

void BonusController::Initialize() {
    if (isDebug)
        DLog::D<BonusController>("BonusController.DebugEnabled");
    SetEnabled(true);
}

void BonusController::Start() {
    Ref<BonusController> self = this;
    for (size_t i = 0; i < houses.size(); ++i) {
        houses[i].InitHouseId(static_cast<int32_t>(i));
        for (size_t j = 0; j < houses[i].bonuses.size(); ++j) {
            Bonus& bonus = houses[i].bonuses[j];
            bonus.LoadState(self, i, j);
            // Replaces any pause and showing time that came with the scene data, so each run
            // starts with no offer up.
            bonus.SetNewDelay();
        }
    }
}

void BonusController::Update() {
    float dt = Time::deltaTime();
    for (LocationBonuses& house : houses) {
        house.SetVisible(house.isSelected());
        for (Bonus& bonus : house.bonuses) {
            if (bonus.isShowing)
                bonus.TryHide();
            if (bonus.isActive)
                bonus.TickActive(dt);
            // Tested again after TryHide, so an offer that ended in this frame starts its new
            // pause at once.
            if (!bonus.isShowing)
                bonus.TryShow();
        }
    }
}

void BonusController::OnApplicationQuit() {
    for (const LocationBonuses& house : houses)
        for (const Bonus& bonus : house.bonuses)
            bonus.SaveState();
}

void BonusController::DeletePP() {
    for (const LocationBonuses& house : houses)
        house.DeletePP();
}

BonusController::LocationBonuses* BonusController::SelectedHouse() {
    // Clamped before the cast, since a negative id would wrap to a huge size_t; -1 picks location
    // 0. The returned pointer leads into houses and holds only until that vector is resized.
    size_t index = static_cast<size_t>(Mathf::Clamp(LocationBonusId, 0, 1000));
    if (index >= houses.size()) {
        Log::Errorf("BonusController: there is no location of bonuses {} (the scene has {})", index,
                    houses.size());
        return nullptr;
    }
    return &houses[index];
}

void BonusController::ShowRewardAd(AdCallback action, const std::string& placeholder) {
    RewardAdHook::Show(std::move(action), placeholder);
}

} // namespace ec
