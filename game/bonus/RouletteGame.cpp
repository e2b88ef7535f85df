/*
 * Runs the wheel from Update: Spin draws the result and sets isSpinning, StepSpin turns the wheel
 * frame by frame, and OnEvent_EndOfSpin puts the prize on the prize window. Nothing is paid at
 * that point; AddReward pays later and finds the prize through the same rolledValue. Spin spends
 * no free spin itself, since ConsumeFreeSpin is a separate call. Update also advances the
 * free-spin timer, whose count and due moment are stored under two separate keys.
 */
#include "bonus/RouletteGame.h"

#include "Log.h"
#include "Random.h"
#include "Sound.h"
#include "Time.h"
#include "bonus/BonusPanels.h"
#include "bonus/RewardAdHook.h"
#include "bonus/RouletteFreeSlot.h"
#include "economy/CacheUtil.h"
#include "economy/TimeManager.h"
#include "toolkit/BoolText.h"
#include "toolkit/CoroutineActions.h"
#include "toolkit/DLog.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace ec {

namespace {
constexpr int kSlots = 6;
constexpr float kSlotAngle = 60;
constexpr float kTakeButtonDelay = 2;
constexpr const char* kTakeX2Placement = "roulette_reward_x2";

void SetActive(const Ref<Button>& button, bool value) {
    if (button)
        button->gameObject().SetActive(value);
}

// Polled by the wait in MakeAvailable; a missing manager counts as not ready, so the wait goes on.
bool HasNetworkTime() {
    Ref<TimeManager> tm = TimeManager::Instance();
    return tm && tm->isInternetTimeExist && tm->internetTime.has_value();
}
} // namespace

// ---- BonusDescription -------------------------------------------------------------------------------------

void RouletteGame::BonusDescription::Apply() const {
    switch (type) {
    case BonusController::BonusType::Boost:
    case BonusController::BonusType::AutoClick: {
        BonusController::LocationBonuses* house = BonusController::Instance()->SelectedHouse();
        if (!house)
            return;
        for (BonusController::Bonus& bonus : house->bonuses)
            if (bonus.bonusType == type)
                bonus.Activate(effect);
        break;
    }
    case BonusController::BonusType::FreeSpin: {
        FreeSpin& timer = RouletteGame::Instance()->freeSpin;
        // The sum is not capped at maxFreeSpins: 2 held plus a prize of 3 gives 5, and with a
        // maximum of 3 the timer earns nothing until the count is below 3 again.
        timer.freeSpins += static_cast<int32_t>(effect);
        timer.Store();
        break;
    }
    case BonusController::BonusType::Money:
    case BonusController::BonusType::Vip:
        break;
    }
}

// ---- FreeSpin ---------------------------------------------------------------------------------------------

bool RouletteGame::FreeSpin::IsReached() const {
    Ref<TimeManager> tm = TimeManager::Instance();
    // A full count makes this false, so a stored moment that has passed earns nothing while the
    // timer is paused.
    return freeSpins < maxFreeSpins && tm->IsDateExist(freeSpinKey) && tm->IsNetDateReached(freeSpinKey);
}

TimeSpan RouletteGame::FreeSpin::GetTimeToReward() const {
    if (freeSpins >= maxFreeSpins)
        return TimeSpan::Zero();
    return TimeManager::Instance()->GetDifference(freeSpinKey, false);
}

void RouletteGame::FreeSpin::AddFreeSpin() {
    Log::Info("AddFreeSpin");
    ++freeSpins;
    Store();
    // Moves the stored moment on from itself, so earned spins follow each other at exact intervals.
    TimeManager::Instance()->SetAvailableIn(freeSpinKey, Interval(), false);
}

void RouletteGame::FreeSpin::ConsumeFreeSpin() {
    if (freeSpins <= 0) {
        Log::Info("ConsumeFreeSpin: no free spin to spend");
        return;
    }
    // A full count paused the timer: it starts again from now.
    if (freeSpins >= maxFreeSpins)
        TimeManager::Instance()->SetAvailableIn(freeSpinKey, Interval(), true);
    // The test above must read the count before it drops: with a maximum of 3, going from 3 to 2
    // restarts the interval, while going from 2 to 1 leaves the running one alone.
    --freeSpins;
    Store();
}

void RouletteGame::FreeSpin::Activate() {
    isActive = true;
    Ref<TimeManager> tm = TimeManager::Instance();
    // A moment stored by an earlier run is kept, so the time spent away counts towards the next
    // spin.
    if (!tm->IsDateExist(freeSpinKey))
        tm->SetAvailableIn(freeSpinKey, Interval(), true);
}

void RouletteGame::FreeSpin::Store() const {
    CacheUtil::Set(freeSpinsCountKey, freeSpins);
}

// ---- RouletteGame -----------------------------------------------------------------------------------------

void RouletteGame::Awake() {
    Super::Awake();
    // The count earned in earlier runs; the scene's value is the default of a first launch.
    freeSpin.freeSpins = CacheUtil::Get(freeSpinsCountKey, freeSpin.freeSpins);
}

void RouletteGame::Update() {
    if (!isRouletteAvailable)
        MakeAvailable();
    UpdateRouletteTimerText();
    if (isSpinning)
        StepSpin(Time::deltaTime());
}

void RouletteGame::MakeAvailable() {
    // Set first, so the following frames do not add the wait below again.
    isRouletteAvailable = true;
    if (GeneratedUI* ui = BonusPanels::Records()) {
        if (ui->sideBoostButtonPanel.giftRouletteOpenButtons)
            ui->sideBoostButtonPanel.giftRouletteOpenButtons->SetActive(true);
        SetActive(ui->sideBoostButtonPanel.rouletteOpenButton, true);
    }
    Ref<RouletteGame> self = this;
    CoroutineActions::WaitForConditionAndDoAction(HasNetworkTime, [self] {
        if (RouletteGame* roulette = self.Get())
            roulette->freeSpin.Activate();
    });
    ShowPanel();
}

void RouletteGame::ShowPanel() {
    if (isDebug)
        DLog::D<RouletteGame>("ShowPanel");
    FillBonusValues();
    isOpened = true;
}

void RouletteGame::FillBonusValues() {
    // Checked before the loop because it indexes both lists without a range test; entries past the
    // sixth are ignored.
    if (bonuses.size() < kSlots || slots.size() < kSlots) {
        Log::Errorf("RouletteGame: the wheel needs {} prizes and {} slots, the scene gives {} and {}", kSlots,
                    kSlots, bonuses.size(), slots.size());
        return;
    }
    for (size_t i = 0; i < kSlots; ++i)
        slots[i]->SetType(bonuses[i]);
}

void RouletteGame::UpdateRouletteTimerText() {
    if (!freeSpin.isActive)
        return;
    // At most one spin a frame, however long the player was away.
    if (freeSpin.IsReached())
        freeSpin.AddFreeSpin();
    if (GeneratedUI* ui = BonusPanels::Records())
        if (Text* label = ui->sideBoostButtonPanel.rouletteNextFreeSpinText.Get())
            label->text = freeSpin.GetTimeToReward().ToString();
}

void RouletteGame::Spin() {
    if (isDebug)
        DLog::D<RouletteGame>("Spin");
    int turns = Random::Range(10, 12);
    rolledValue = Random::Range(0, kSlots);
    // The start is 60·r plus whole turns and the end is 360 − 60·r. For slot 2 and 10 turns the
    // wheel starts at 3720 and runs down to 240.
    rotation = kSlotAngle * static_cast<float>(rolledValue) + 360.0f * static_cast<float>(turns);
    isSpinning = true;
}

void RouletteGame::StepSpin(float dt) {
    float target = 360.0f - kSlotAngle * static_cast<float>(rolledValue);
    // Covers the share dt × rotationSpeed1 of the angle that is left, so this part shrinks near
    // the target: with 1000 degrees left, a rate of 2 and a dt of 0.02, it is 40 degrees.
    float eased = Mathf::Lerp(rotation, target, dt * rotationSpeed1);
    float moved = Mathf::MoveTowards(rotation, target, dt * 720.0f * rotationSpeed2);
    float step = std::min(rotation - eased, moved);
    // Easing alone would approach the target without passing it, and the spin ends only when the
    // next angle falls below it. A positive minimum brings that end about: 120 degrees per second
    // at a dt of 0.02 gives at least 2.4 degrees.
    if (step < dt * minRotationSpeed)
        step = dt * minRotationSpeed;
    float next = rotation - step;
    // A tick each time a slot's edge passes the pointer, slowing with the wheel.
    if (std::floor(next / kSlotAngle) != std::floor(rotation / kSlotAngle))
        Sound::Play("wheel_tick");
    if (next < target) {
        rotation = target;
        isSpinning = false;
        OnEvent_EndOfSpin();
        return;
    }
    rotation = next;
    spinnerTr->SetLocalRotation(Quat::Euler(0, 0, next));
}

void RouletteGame::OnEvent_EndOfSpin() {
    if (isDebug)
        DLog::D<RouletteGame>("OnEvent_EndOfSpin");
    slots.at(static_cast<size_t>(rolledValue))->Choose();
    Sound::Play("wheel_prize");
    GeneratedUI* ui = BonusPanels::Records();
    if (!ui)
        return;
    SetActive(ui->rouletteWinPanel.rouletteTakeX2RewardButton, true);
    SetActive(ui->rouletteWinPanel.rouletteTakeRewardButton, false);
    // The plain take button follows only if the take-twice button is still active after the delay.
    // RouletteWindow hides that button when the prize is taken once or the wheel window is opened
    // again, which keeps the late button away.
    CoroutineActions::ExecuteAction(kTakeButtonDelay, [] {
        GeneratedUI* records = BonusPanels::Records();
        if (!records)
            return;
        const GeneratedUI::RouletteWinPanel& panel = records->rouletteWinPanel;
        if (panel.rouletteTakeX2RewardButton &&
            panel.rouletteTakeX2RewardButton->gameObject().ActiveInHierarchy())
            SetActive(panel.rouletteTakeRewardButton, true);
    });
}

void RouletteGame::AddReward(bool isX2) {
    if (isDebug)
        DLog::D<RouletteGame>(fmt::format("AddReward {0} {1}", BoolText(isX2), rolledValue));
    // The latest draw decides the prize; at throws std::out_of_range when the prize list does not
    // reach it.
    const BonusDescription& prize = bonuses.at(static_cast<size_t>(rolledValue));
    prize.Apply();
    // Each Apply truncates on its own: a FreeSpin effect of 1.9 taken twice adds 1 + 1 = 2 spins,
    // not 3.
    if (isX2)
        prize.Apply();
}

void RouletteGame::TakeRewardX2() {
    Ref<RouletteGame> self = this;
    ShowRewardAd(
        [self](bool watched) {
            // Without a watched advertisement nothing is paid and the buttons stay as they are.
            if (watched && self)
                self->AddReward(true);
        },
        kTakeX2Placement);
}

void RouletteGame::ShowRewardAd(AdCallback action, const std::string& placeholder) {
    RewardAdHook::Show(std::move(action), placeholder);
}

} // namespace ec
