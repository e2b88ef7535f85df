#pragma once
// Animation: the simple clip player. It plays clips directly, by name, without a state machine: one clip at
// a time, or two while a cross-fade moves from one to the other. Each clip is an AnimationState (its time,
// speed and wrap mode); the player's `wrapMode` applies to every clip that has none of its own, at once:
//   Once: plays to the end, leaves the last pose and stops (IsPlaying turns false, time back to 0);
//   Loop / PingPong: repeats; ClampForever: keeps playing the last pose until stopped.
// Clip events reach the object's components as with the Animator. The player steps in LateUpdate (like the
// Animator). Sample() writes the pose of the current times at once, without raising events. Unknown clip
// names log a warning once per player and name and change nothing.
//
// Scene data: {"component": "Animation", "clip": "animation/Idle.json", "clips": ["animation/Loop.json"],
//              "playAutomatically": true, "wrapMode": "Loop"}. The default clip is a clip of the player too.

#include "AnimationState.h"
#include "OnceLog.h"
#include "PoseMixer.h"
#include "Time.h"
#include "TypeInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ec {

class Animation : public Behaviour {
    EC_COMPONENT(Animation, Behaviour)
public:
    std::shared_ptr<AnimationClip> clip; // the default clip
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true; // play the default clip on the first frame
    WrapMode wrapMode = WrapMode::Default;

    template <class V>
    void Reflect(V& v) {
        v.Field("clip", clip);
        v.Field("clips", clips);
        v.Field("playAutomatically", playAutomatically);
        v.Field("wrapMode", wrapMode);
    }

    // Plays the default clip / the named clip alone. A clip already playing goes on where it is; another
    // starts from its beginning. False when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Fades the named clip in and whatever plays out over fadeLength seconds.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Stops every clip (or one) and rewinds it; the pose stays as it is.
    void Stop();
    void Stop(std::string_view name);
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    // Writes the pose of the playing clips at their current times now.
    void Sample();

    // Adds a clip under a name (replacing the clip of a state of that name).
    void AddClip(std::shared_ptr<AnimationClip> newClip, std::string newName);
    void RemoveClip(std::string_view name);
    // Null when there is no clip of that name.
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    int GetClipCount() const;
    // The clip's state; null (and a warning) when there is no clip of that name.
    AnimationState* operator[](std::string_view name);
    AnimationState* State(std::string_view name) { return (*this)[name]; }

    // One step of `deltaTime` seconds (LateUpdate calls it with the frame time).
    void Advance(float deltaTime);

protected:
    void Start() override;
    void LateUpdate() override { Advance(Time::deltaTime()); }
    void OnCloned(const Component& original) override;

private:
    // Mirrors `clip` and `clips` (filled in on use, so fields set by scene data or code are picked up).
    mutable std::vector<std::unique_ptr<AnimationState>> states;
    int playing = -1;    // the clip playing, or being faded into
    int fadingFrom = -1; // the clip being faded out; -1 with fading set: the pose when the fade began
    bool fading = false;
    float fadeElapsed = 0, fadeDuration = 0;
    uint32_t generation = 0;
    PoseMixer mixer;
    mutable OnceLog warnings;

    void SyncStates() const;
    int Find(std::string_view name) const;
    int FindOrWarn(std::string_view name);
    WrapMode WrapOf(const AnimationState& s) const;
    void StopState(int index);
    void EndFade();
    void Begin(AnimationState& s);
    PoseMixer::Sample SampleOf(const AnimationState& s);
    void ApplyPose();
};

} // namespace ec
