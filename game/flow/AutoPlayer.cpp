#include "flow/AutoPlayer.h"

#include "Input.h"
#include "ads/AdvertisementPanel.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "race/CartAnimationController.h"
#include "race/PlayerCartAccelerationController.h"
#include "race/PlayerCartBrakingController.h"
#include "race/PlayerCartController.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>

namespace ec {

namespace {
// splitmix64: a small generator of the player's own, so its choices leave the game's random numbers alone.
uint64_t NextBits(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr int kCurveSamples = 32;
// Drift at which a careful player lets go on a drifting level (the cart tips over at 1).
constexpr float kDriftLetGo = 0.82f;
// How much farther a drifting level's braking carries the cart than one unbroken hold: each let-go coasts
// for a moment and the brake starts gently again.
constexpr float kDriftingTravel = 1.35f;
} // namespace

AutoPlayer& AutoPlayer::Install(uint64_t seed, float skill) {
    GameObject& go = Engine::Current().ActiveScene().CreateObject("AutoPlayer");
    auto& player = go.AddComponent<AutoPlayer>();
    player.seed = static_cast<int32_t>(seed & 0x7FFFFFFF);
    player.skill = skill;
    return player;
}

AutoPlayer& AutoPlayer::Install(uint64_t seed, const PlayerProfile& profile) {
    AutoPlayer& player = Install(seed);
    player.profile = profile;
    return player;
}

float AutoPlayer::Uniform(float lo, float hi) {
    double unit = static_cast<double>(NextBits(rngState) >> 11) * (1.0 / 9007199254740992.0);
    return lo + static_cast<float>(unit) * (hi - lo);
}

float AutoPlayer::Normal(float spread) {
    // Box-Muller over two of the player's own draws.
    const float u = Uniform(1e-7f, 1.0f);
    const float v = Uniform(0.0f, 1.0f);
    return spread * std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}

void AutoPlayer::Start() {
    rngState = static_cast<uint64_t>(seed) * 0x2545F4914F6CDD1Dull + 1;
}

void AutoPlayer::Press() {
    Input::Push(InputEvent::Down(pointerPosition));
    pointerHeld = true;
}

void AutoPlayer::Release() {
    Input::Push(InputEvent::Up(pointerPosition));
    pointerHeld = false;
}

float AutoPlayer::HoldDistance(const Level& level, float speed) {
    if (speed <= 0 || level.maxMovementSpeed <= 0)
        return 0;
    float area = 0;
    for (int i = 0; i < kCurveSamples; ++i)
        area += level.brakingCurve.Evaluate((static_cast<float>(i) + 0.5f) / kCurveSamples);
    area /= kCurveSamples;
    const float duration = level.maxBrakingDuration * speed / level.maxMovementSpeed;
    return speed * duration * area;
}

float AutoPlayer::LetGoTravel(const Level& level, float speed) const {
    if (speed <= 0 || level.maxMovementSpeed <= 0)
        return 0;
    // A hold longer than the drift takes to reach the player's mark is cut into presses, and between two
    // of them the cart rolls on, at about half the speed on average, for a reaction time.
    const float hold = level.maxBrakingDuration * speed / level.maxMovementSpeed;
    const float press = profile->letGoDrift / PlayerCartBrakingController::kDriftRate;
    const float pauses = std::max(0.0f, std::ceil(hold / press) - 1);
    return pauses * 0.5f * speed * profile->reactionTime;
}

void AutoPlayer::NewRound() {
    if (profile) {
        judgementError = 0;
        margin = profile->margin * Uniform(0.6f, 1.4f);
    } else {
        const float s = Mathf::Clamp01(skill);
        judgementError = Uniform(-0.35f, 0.35f) * (1.0f - s);
        margin = Mathf::Lerp(5.0f, 0.4f, s) * Uniform(0.6f, 1.4f);
    }
    brakeCommitted = false;
    pressAt = -1;
    reholdAt = -1;
    letGoAt = -1;
}

void AutoPlayer::HandleButtons(double now) {
    const UIManager::ScreenState& screen = UIManager::Instance()->Screen();
    Button offered = Button::None;
    if (AdvertisementPanel::Current())
        offered = Button::CloseAdvertisement;
    else if (screen.levelReward && screen.levelRewardButton)
        offered = Button::LevelReward;
    else if (screen.levelLose)
        offered = Button::Restart;
    else if (screen.tapToStart)
        offered = Button::TapToPlay;
    if (offered != pendingButton) {
        pendingButton = offered;
        buttonAt = now + Uniform(0.4f, 1.2f);
    }
    if (pendingButton == Button::None || now < buttonAt)
        return;
    Ref<UIManager> ui = UIManager::Instance();
    bool pressed = false;
    switch (pendingButton) {
    case Button::CloseAdvertisement:
        pressed = ui->PressAdvertisementClose();
        // Pressed again next frame while the countdown runs.
        if (!pressed)
            return;
        break;
    case Button::TapToPlay:
        pressed = ui->PressTapToPlay();
        break;
    case Button::LevelReward:
        pressed = ui->PressLevelReward();
        break;
    case Button::Restart:
        pressed = ui->PressRestart();
        break;
    case Button::None:
        break;
    }
    if (pressed)
        ++buttonPresses;
    pendingButton = Button::None;
}

void AutoPlayer::Accelerate(double now) {
    if (now < nextTapAt)
        return;
    Press();
    releaseAt = now + Uniform(0.04f, 0.09f);
    if (profile) {
        nextTapAt = now + Uniform(0.8f, 1.2f) / profile->tapRate;
    } else {
        const float interval = Mathf::Lerp(0.3f, 0.14f, Mathf::Clamp01(skill));
        nextTapAt = now + interval * Uniform(0.8f, 1.35f);
    }
    ++taps;
}

void AutoPlayer::Brake(double now, Level& level) {
    PlayerCartController& cart = *level.playerCartController;
    const float speed = cart.MovementSpeed;
    if (!brakeCommitted) {
        float travel = HoldDistance(level, speed) * (1.0f + judgementError);
        if (level.isDriftingMinigame)
            travel = profile ? travel + LetGoTravel(level, speed) : travel * kDriftingTravel;
        // A person judges where the cart will be when their press lands: it keeps its speed until then.
        const float ahead = profile ? speed * profile->reactionTime : 0.0f;
        const float stopDistance =
            Vec3::Distance(cart.transform().Position(), level.FallTransform().Position()) - ahead - travel;
        if (stopDistance <= edgeClearance + margin) {
            brakeCommitted = true;
            pressAt = now + (profile ? std::max(0.0f, profile->reactionTime + Normal(profile->timingError))
                                     : Uniform(0.0f, 0.15f) * (1.0f - Mathf::Clamp01(skill)));
        }
        return;
    }
    if (!pointerHeld) {
        double at = reholdAt >= 0 ? reholdAt : pressAt;
        if (now >= at) {
            Press();
            ++brakePresses;
            reholdAt = -1;
        }
        return;
    }
    // On a drifting level the cart tips over at full drift.
    const float drift = std::fabs(cart.CartAnimator().CurrentDrift);
    if (level.isDriftingMinigame && profile) {
        // Seeing the drift grow, a person lets go about when it reaches their mark, and presses again a
        // reaction time later.
        if (letGoAt >= 0 && now >= letGoAt) {
            Release();
            letGoAt = -1;
            reholdAt = now + std::max(0.05f, profile->reactionTime + Normal(profile->timingError));
        } else if (letGoAt < 0 && drift >= profile->letGoDrift && drift > lastDrift) {
            letGoAt = now + std::max(0.0f, Normal(profile->timingError));
        }
    } else if (level.isDriftingMinigame && drift >= kDriftLetGo && drift > lastDrift) {
        // Let go in time, and again at once when the next press drifts the same way.
        Release();
        reholdAt = now + Uniform(0.12f, 0.3f) * (1.5f - Mathf::Clamp01(skill));
    }
    lastDrift = drift;
}

void AutoPlayer::Update() {
    const double now = Time::timeAsDouble();
    if (releaseAt >= 0 && now >= releaseAt) {
        Release();
        releaseAt = -1;
    }
    // Scenes without the race (the prototype scenes) give it nothing to press.
    Ref<LevelManager> levels = LevelManager::Instance();
    if (!levels)
        return;
    HandleButtons(now);

    Level* level = levels ? levels->currentLevel.Get() : nullptr;
    if (!level || !level->playerCartController)
        return;
    if (level->Id() != roundLevel) {
        roundLevel = level->Id();
        NewRound();
    }
    PlayerCartController& cart = *level->playerCartController;
    auto* acceleration = cart.gameObject().GetComponent<PlayerCartAccelerationController>();
    auto* braking = cart.gameObject().GetComponent<PlayerCartBrakingController>();
    if (acceleration && acceleration->IsEnabled()) {
        if (releaseAt < 0)
            Accelerate(now);
        return;
    }
    if (braking && braking->IsEnabled()) {
        if (releaseAt >= 0)
            return;
        Brake(now, *level);
        return;
    }
    // Neither stage runs: the round is over or not begun; let go of a held brake.
    if (pointerHeld && releaseAt < 0)
        Release();
}

} // namespace ec
