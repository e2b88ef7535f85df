#pragma once
// AutoPlayer: the built-in player of `--autoplay`. It plays the player's side the way a person would, only
// through input: it taps at a human rate during the acceleration stage, and in the braking zone it holds
// the brake from the moment it judges the cart would come to rest `edgeClearance` plus a margin short of
// the drop (the margin shrinks and the judgement sharpens with `skill`; its errors and reaction times come
// from `seed`). On drifting levels it lets go before the cart tips over and brakes again. It reads the
// scene (speeds, anchors, the level's curves) but calls no game code; its presses reach the game through
// the input module's queue, and the interface's buttons (tap to play, take the reward, restart) through
// the UI manager's button presses; an advertisement on screen it closes first, once its countdown allows.
// Given a PlayerProfile it plays as that model of a person instead (its tap rate, reaction time and timing
// error), while `skill` stays unused.

#include "Engine.h"
#include "flow/PlayerProfile.h"

#include <cstdint>
#include <optional>

namespace ec {

class Level;

class AutoPlayer : public Behaviour {
    EC_COMPONENT(AutoPlayer, Behaviour)

    // 0 plays like a beginner, 1 like an expert.
    float skill = 0.7f;
    int32_t seed = 1;
    // World units from the drop point at which a cart still stops safely: the out-zone reaches 1 unit in
    // from the edge, the cart's nose 1.1 units ahead of its centre, and the lanes lie 1.4 to the side.
    float edgeClearance = 2.7f;
    // Where the pointer presses, in pixels from the bottom left.
    Vector2 pointerPosition{270, 480};

    template <class V>
    void Reflect(V& v) {
        v.Field("skill", skill);
        v.Field("seed", seed);
        v.Field("edgeClearance", edgeClearance);
        v.Field("pointerPosition", pointerPosition);
    }

    // Adds an object "AutoPlayer" with this component to the active scene.
    static AutoPlayer& Install(uint64_t seed, float skill = 0.7f);
    // The same, playing as `profile`.
    static AutoPlayer& Install(uint64_t seed, const PlayerProfile& profile);

    // Presses and buttons so far, for tests and the run summary.
    int Taps() const { return taps; }
    int BrakePresses() const { return brakePresses; }
    int ButtonPresses() const { return buttonPresses; }

protected:
    void Start() override;
    void Update() override;

private:
    enum class Button { None, CloseAdvertisement, TapToPlay, LevelReward, Restart };

    std::optional<PlayerProfile> profile;
    uint64_t rngState = 0;
    float Uniform(float lo, float hi);
    float Normal(float spread);

    bool pointerHeld = false;
    double releaseAt = -1; // a tap's release
    double nextTapAt = 0;
    Button pendingButton = Button::None;
    double buttonAt = 0;
    // Braking of the current level: the judgement error, the margin, whether the brake is committed.
    ObjectId roundLevel;
    float judgementError = 0;
    float margin = 0;
    double pressAt = -1; // the brake press after the reaction time
    bool brakeCommitted = false;
    double reholdAt = -1;
    double letGoAt = -1; // a profile's release before the cart tips over
    float lastDrift = 0;
    int taps = 0;
    int brakePresses = 0;
    int buttonPresses = 0;

    void Press();
    void Release();
    void HandleButtons(double now);
    void Accelerate(double now);
    void Brake(double now, Level& level);
    void NewRound();
    // World units the cart covers from now if the brake is held until it stops.
    static float HoldDistance(const Level& level, float speed);
    // What a profile's let-gos on a drifting level add to that.
    float LetGoTravel(const Level& level, float speed) const;
};

} // namespace ec
