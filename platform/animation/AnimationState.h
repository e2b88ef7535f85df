#pragma once
// AnimationState: one clip of the simple clip player (Animation.h) under its name, with its own playing
// time, speed and wrap mode. Setting `time` jumps: events between the old and the new time are not raised.

#include "AnimationClip.h"

#include <memory>
#include <string>

namespace ec {

class AnimationState {
public:
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    double time = 0; // seconds on the playing line (grows through loops)
    float speed = 1;
    WrapMode wrapMode = WrapMode::Default; // Default: the player's, and if that is Default too, the clip's

    bool enabled() const { return playing; }
    // 1 while it plays alone; between 0 and 1 during a cross-fade.
    float weight() const { return currentWeight; }
    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return length() > 0 ? static_cast<float>(time / length()) : 0.0f; }
    void SetNormalizedTime(float n) { time = static_cast<double>(n) * length(); }

private:
    friend class Animation;
    bool playing = false;
    bool fresh = true; // the next step raises events exactly at `time` too
    float currentWeight = 0;
};

} // namespace ec
