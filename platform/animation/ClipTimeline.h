#pragma once
// ClipTimeline: how a clip's playing time maps to the time its curves are sampled at, and which events a
// step of playback passes. Playing time runs on an unbounded line (it keeps growing through loops, and
// past the end of a clip that holds its last pose); the wrap mode folds it into the clip:
//   Loop: repeats every length (the exact end of a loop samples the last key, not the first); PingPong:
//   forwards then backwards every two lengths; anything else: held at the ends.
// An event at clip time t lies at every point of the line that folds onto t. A step from `from` to `to`
// raises each point it passes once, so an event fires exactly once per pass even when a long frame jumps
// over it, and again only when a loop (or the way back of a ping-pong) brings playback over it again.

#include "AnimationClip.h"

#include <vector>

namespace ec {

class ClipTimeline {
public:
    static float SampleTime(double time, float length, WrapMode mode);

    // Appends the events passed going from `from` to `to` (seconds on the playing line, either direction)
    // in the order playback meets them. With `includeFrom`, an event exactly at `from` counts too (the step
    // that starts playback). At most kMaxEventsPerStep are raised in one step.
    static void CollectEvents(const AnimationClip& clip, WrapMode mode, double from, double to,
                              bool includeFrom, std::vector<const AnimationEvent*>& out);

    static constexpr size_t kMaxEventsPerStep = 256;
};

} // namespace ec
