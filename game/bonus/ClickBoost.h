#pragma once
// ClickBoost: the single instance that switches on for activateDuration seconds of play time after every
// tap on the playing field during play; each tap restarts the full duration. A tap counts only while the
// game is playing, when the pointer is not over an interface element, in the frame the primary button
// went down; it also plays a light haptic. No other part of this game reads whether it is on.

#include "toolkit/SingletonBehaviour.h"

namespace ec {

class ClickBoost : public SingletonBehaviour<ClickBoost> {
    EC_COMPONENT(ClickBoost, SingletonBehaviour<ClickBoost>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Initialize};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    bool isActivated = false;
    // How long each tap keeps it on, seconds.
    float activateDuration = 2;
    // Play time at which it turns off.
    float deactivateTime = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("isActivated", isActivated);
        v.Field("activateDuration", activateDuration);
        v.Field("deactivateTime", deactivateTime);
    }

    void Activate();
    void Deactivate();
    // A tap on the playing field during play, in this frame (with its haptic).
    bool IsClicked() const;

protected:
    void Update() override;

private:
    void Initialize() override;
};

} // namespace ec
