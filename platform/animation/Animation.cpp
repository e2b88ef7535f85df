/*
 * Keeps one AnimationState per clip name and plays them through two indices into `states`:
 * `playing` and, during a cross-fade, `fadingFrom`. Calls that take a clip name first run
 * SyncStates, so clips assigned to the public fields are picked up, and then work on the index
 * found. Advance moves the clip times, sends the events passed, moves the fade, writes the pose
 * through `mixer` and last stops clips that have run out. Play, CrossFade and Stop raise
 * `generation`, which is how Advance notices that an event handler changed the playback under it.
 */
#include "Animation.h"

#include "AnimationEventSender.h"
#include "ClipTimeline.h"

#include <cmath>
#include <fmt/format.h>

namespace ec {

// Appends a state for each listed clip whose name has none yet and leaves existing states alone,
// so their times and the indices into `states` survive. Null clips are skipped. Of two clips with
// the same name the first one wins, and the default clip is added before the list.
void Animation::SyncStates() const {
    auto add = [&](const std::shared_ptr<AnimationClip>& c) {
        if (!c)
            return;
        std::string name = c->Name();
        if (Find(name) >= 0)
            return;
        auto s = std::make_unique<AnimationState>();
        s->name = std::move(name);
        s->clip = c;
        states.push_back(std::move(s));
    };
    add(clip);
    for (const auto& c : clips)
        add(c);
}

int Animation::Find(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i]->name == name)
            return static_cast<int>(i);
    return -1;
}

int Animation::FindOrWarn(std::string_view name) {
    SyncStates();
    int i = Find(name);
    if (i < 0)
        warnings.Warn("clip:" + std::string(name),
                      fmt::format("Animation on '{}': no clip named '{}'", gameObject().Path(), name));
    return i;
}

// The state's own mode comes first, then the player's, then the clip's. With a state on Default, a
// player on Loop and a clip on Once, the result is Loop.
WrapMode Animation::WrapOf(const AnimationState& s) const {
    if (s.wrapMode != WrapMode::Default)
        return s.wrapMode;
    if (wrapMode != WrapMode::Default)
        return wrapMode;
    return s.clip ? s.clip->wrapMode : WrapMode::Once;
}

// Resets the state and clears whichever index points at it. It leaves `fading` as it is, so a
// caller that stops one side of a fade has to settle that flag itself. An index of -1 is accepted
// and does nothing.
void Animation::StopState(int index) {
    if (index < 0)
        return;
    AnimationState& s = *states[index];
    s.playing = false;
    s.time = 0;
    s.currentWeight = 0;
    s.fresh = true;
    if (index == playing)
        playing = -1;
    if (index == fadingFrom)
        fadingFrom = -1;
}

// Closes a fade in favour of its target: the outgoing clip, if there is one, is rewound and the
// target gets full weight without waiting for the remaining fade time.
void Animation::EndFade() {
    fading = false;
    if (fadingFrom >= 0)
        StopState(fadingFrom);
    fadingFrom = -1;
    if (playing >= 0)
        states[playing]->currentWeight = 1;
}

// A state that is already playing keeps its time, which lets Play and CrossFade be called
// repeatedly without restarting the clip.
void Animation::Begin(AnimationState& s) {
    if (!s.playing) {
        s.time = 0;
        s.fresh = true;
    }
    s.playing = true;
}

bool Animation::Play() {
    if (!clip) {
        warnings.Warn("default",
                      fmt::format("Animation on '{}': no default clip to play", gameObject().Path()));
        return false;
    }
    SyncStates();
    return Play(clip->Name());
}

bool Animation::Play(std::string_view name) {
    int index = FindOrWarn(name);
    if (index < 0)
        return false;
    // Raised after the name is known to exist, so a call with an unknown name from an event
    // handler does not cut short the step in progress.
    ++generation;
    fading = false;
    fadingFrom = -1;
    for (int i = 0; i < static_cast<int>(states.size()); ++i)
        if (i != index)
            StopState(i);
    Begin(*states[index]);
    states[index]->currentWeight = 1;
    playing = index;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    int index = FindOrWarn(name);
    if (index < 0)
        return;
    // Written as a negation so that a NaN length also ends up in Play, like zero and negative
    // ones. With nothing playing there is nothing to fade from either.
    if (!(fadeLength > 0) || playing < 0) {
        Play(name);
        return;
    }
    // Holds only outside a fade. Asking for the current target in the middle of a fade goes on
    // below: the clip keeps its time, but the blend starts anew from the present pose.
    if (index == playing && !fading)
        return;
    ++generation;
    AnimationState& target = *states[index];
    // Bound before the snapshot, so that it covers every property either side animates.
    for (int i : {playing, fadingFrom, index})
        if (i >= 0 && states[i]->clip)
            mixer.Bind(*this, states[i]->clip);
    // Out of a fade, the new one starts from the pose as it stands.
    int from = fading ? -1 : playing;
    mixer.Snapshot(*this);
    // With A playing alone, a fade to C keeps A running as the outgoing side. With A still fading
    // to B, `from` is -1, so A and B are both stopped and C blends against the snapshot.
    for (int i = 0; i < static_cast<int>(states.size()); ++i)
        if (i != index && i != from)
            StopState(i);
    Begin(target);
    playing = index;
    fadingFrom = from;
    fading = true;
    fadeElapsed = 0;
    fadeDuration = fadeLength;
    target.currentWeight = 0;
    if (from >= 0)
        states[from]->currentWeight = 1;
}

void Animation::Stop() {
    ++generation;
    fading = false;
    for (int i = 0; i < static_cast<int>(states.size()); ++i)
        StopState(i);
    playing = fadingFrom = -1;
}

void Animation::Stop(std::string_view name) {
    int index = FindOrWarn(name);
    if (index < 0)
        return;
    ++generation;
    if (index == playing || index == fadingFrom) {
        bool wasPlaying = index == playing;
        StopState(index);
        // Stopping the fade's target hands playback back to the outgoing clip; in a fade from a
        // snapshot there is none, so nothing plays afterwards. Stopping the outgoing clip instead
        // completes the fade at once.
        if (wasPlaying) {
            fading = false;
            if (fadingFrom >= 0) {
                playing = fadingFrom; // the clip being faded out plays on alone
                fadingFrom = -1;
                states[playing]->currentWeight = 1;
            }
        } else {
            EndFade();
        }
    } else {
        StopState(index);
    }
}

void Animation::Rewind(std::string_view name) {
    int index = FindOrWarn(name);
    if (index >= 0)
        states[index]->time = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
    SyncStates();
    int i = Find(name);
    return i >= 0 && states[i]->playing;
}

bool Animation::isPlaying() const {
    SyncStates();
    for (const auto& s : states)
        if (s->playing)
            return true;
    return false;
}

// The clip goes into `states` alone, not into `clips`, and may be given a name other than its own.
// Replacing the clip of an existing state keeps that state's time, speed and playing flag.
void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string newName) {
    if (!newClip) {
        warnings.Warn("add:" + newName, fmt::format("Animation on '{}': AddClip of '{}' without a clip",
                                                    gameObject().Path(), newName));
        return;
    }
    SyncStates();
    int i = Find(newName);
    if (i >= 0) {
        states[i]->clip = std::move(newClip);
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name = std::move(newName);
    s->clip = std::move(newClip);
    states.push_back(std::move(s));
}

void Animation::RemoveClip(std::string_view name) {
    SyncStates();
    int i = Find(name);
    if (i < 0)
        return;
    // Stopped before the erase so that neither `playing` nor `fadingFrom` refers to the state that
    // goes away. StopState sets such an index to -1, which `shift` then leaves alone.
    Stop(name);
    std::shared_ptr<AnimationClip> removed = states[i]->clip;
    states.erase(states.begin() + i);
    // Indices behind the erased state move down by one: with `playing` at 2, removing state 0
    // makes it 1.
    auto shift = [i](int& index) {
        if (index > i)
            --index;
    };
    shift(playing);
    shift(fadingFrom);
    // The lists would bring it back at the next use otherwise.
    if (clip == removed)
        clip.reset();
    std::erase(clips, removed);
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    SyncStates();
    int i = Find(name);
    return i >= 0 ? states[i]->clip : nullptr;
}

int Animation::GetClipCount() const {
    SyncStates();
    return static_cast<int>(states.size());
}

// The states are held by pointer, so the result stays valid while others are added; it ends when
// RemoveClip erases this state.
AnimationState* Animation::operator[](std::string_view name) {
    int i = FindOrWarn(name);
    return i >= 0 ? states[i].get() : nullptr;
}

// ---- the step ---------------------------------------------------------------------------------------------

PoseMixer::Sample Animation::SampleOf(const AnimationState& s) {
    PoseMixer::Sample sample;
    if (!s.clip)
        return sample;
    sample.clip = &mixer.Bind(*this, s.clip);
    // The state's time runs on unwrapped; the wrap mode is applied here, at sampling, so a changed
    // mode takes effect with the next pose.
    sample.time = ClipTimeline::SampleTime(s.time, s.clip->length, WrapOf(s));
    return sample;
}

void Animation::ApplyPose() {
    if (playing < 0)
        return;
    PoseMixer::Sample to = SampleOf(*states[playing]);
    if (fading) {
        // Without an outgoing clip the mixer gets a null `from` and blends from the pose
        // snapshotted by CrossFade.
        PoseMixer::Sample from = fadingFrom >= 0 ? SampleOf(*states[fadingFrom]) : PoseMixer::Sample{};
        // The weight comes from the fade clock, not from `currentWeight`: 0.1 s into a 0.4 s fade
        // gives 0.25.
        float w = fadeDuration > 0 ? fadeElapsed / fadeDuration : 1.0f;
        mixer.Apply(*this, from.clip ? &from : nullptr, to, w);
    } else if (to.clip) {
        mixer.Apply(*this, nullptr, to, 1.0f);
    }
}

void Animation::Sample() {
    SyncStates();
    ApplyPose();
}

void Animation::Advance(float deltaTime) {
    SyncStates();
    if (playing < 0)
        return;
    const uint32_t startGeneration = generation;
    std::vector<const AnimationEvent*> events;
    // Both clips are moved and their events gathered before any is sent, since a handler may stop
    // or remove states. The outgoing clip's events come first.
    for (int i : {fadingFrom, playing}) {
        if (i < 0)
            continue;
        AnimationState& s = *states[i];
        double before = s.time;
        s.time += static_cast<double>(deltaTime) * s.speed;
        if (s.clip)
            ClipTimeline::CollectEvents(*s.clip, WrapOf(s), before, s.time, s.fresh, events);
        s.fresh = false;
    }
    for (size_t i = 0; i < events.size() && generation == startGeneration; ++i)
        AnimationEventSender::Send(*this, *events[i], warnings);
    // A handler has started or stopped something. The rest of this step belongs to the old
    // playback, so the new one is shown as it stands, without ageing its fade or testing for its
    // end.
    if (generation != startGeneration) {
        ApplyPose();
        return;
    }
    if (fading) {
        fadeElapsed += deltaTime;
        if (fadeElapsed >= fadeDuration) {
            EndFade();
        } else {
            // For a 0.4 s fade at 0.1 s the target gets 0.25 and the outgoing clip 0.75.
            float w = fadeElapsed / fadeDuration;
            states[playing]->currentWeight = w;
            if (fadingFrom >= 0)
                states[fadingFrom]->currentWeight = 1 - w;
        }
    }
    ApplyPose();
    // A clip played once stops after its last pose is written.
    for (int i : {fadingFrom, playing}) {
        if (i < 0)
            continue;
        const AnimationState& s = *states[i];
        // A clip running forwards ends at its length, one with negative speed at 0. The effective
        // mode counts, so a player set to Loop keeps a Once clip going.
        if (WrapOf(s) == WrapMode::Once && (s.speed >= 0 ? s.time >= s.length() : s.time <= 0)) {
            // The target ran out before the fade did, for example a 0.5 s clip faded in over 1 s.
            // The outgoing clip then carries on alone at full weight.
            if (i == playing && fading && fadingFrom >= 0) {
                StopState(i);
                playing = fadingFrom;
                fadingFrom = -1;
                fading = false;
                states[playing]->currentWeight = 1;
            } else if (i == fadingFrom) {
                EndFade();
            } else {
                StopState(i);
                fading = false;
            }
        }
    }
}

void Animation::Start() {
    // A clip that code started before the first frame is not replaced by the default one.
    if (playAutomatically && clip && !isPlaying())
        Play();
}

void Animation::OnCloned(const Component& original) {
    const auto& o = static_cast<const Animation&>(original);
    states.clear();
    // Each state is copied into an object of its own, so clone and original advance separately.
    // The order is kept because `playing` and `fadingFrom` are copied as plain indices.
    for (const auto& s : o.states)
        states.push_back(std::make_unique<AnimationState>(*s));
    playing = o.playing;
    fadingFrom = o.fadingFrom;
    fading = o.fading;
    fadeElapsed = o.fadeElapsed;
    fadeDuration = o.fadeDuration;
    mixer.CopyFrom(o.mixer);
}

} // namespace ec
