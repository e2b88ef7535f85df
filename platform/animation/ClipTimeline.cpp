#include "ClipTimeline.h"

#include <algorithm>
#include <cmath>

namespace ec {

namespace {

struct Passed {
    double at;
    size_t order; // position in the clip's list, for events at the same point
    const AnimationEvent* event;
};

// Points off + k * period (every k when period > 0, k = 0 otherwise) within [lo, hi], with either end
// open when asked.
template <class Fn>
void PointsWithin(double off, double period, double lo, double hi, bool closedLo, bool closedHi, Fn&& fn) {
    if (period <= 0) {
        bool above = closedLo ? off >= lo : off > lo;
        bool below = closedHi ? off <= hi : off < hi;
        if (above && below)
            fn(off);
        return;
    }
    double kMin = closedLo ? std::ceil((lo - off) / period) : std::floor((lo - off) / period) + 1;
    double kMax = closedHi ? std::floor((hi - off) / period) : std::ceil((hi - off) / period) - 1;
    kMax = std::min(kMax, kMin + static_cast<double>(ClipTimeline::kMaxEventsPerStep));
    for (double k = kMin; k <= kMax; ++k)
        fn(off + k * period);
}

} // namespace

float ClipTimeline::SampleTime(double time, float length, WrapMode mode) {
    if (length <= 0)
        return 0.0f;
    double len = length;
    switch (mode) {
    case WrapMode::Loop: {
        double t = std::fmod(time, len);
        // The exact end of a loop shows the clip's last pose, so that "at its end" means what it says.
        if (t == 0 && time > 0)
            return length;
        return static_cast<float>(t < 0 ? t + len : t);
    }
    case WrapMode::PingPong: {
        double t = std::fmod(time, 2 * len);
        if (t < 0)
            t += 2 * len;
        return static_cast<float>(t <= len ? t : 2 * len - t);
    }
    default:
        return static_cast<float>(std::clamp(time, 0.0, len));
    }
}

void ClipTimeline::CollectEvents(const AnimationClip& clip, WrapMode mode, double from, double to,
                                 bool includeFrom, std::vector<const AnimationEvent*>& out) {
    const auto& events = clip.Events();
    if (events.empty() || (from == to && !includeFrom))
        return;
    const double len = clip.length;
    const bool forward = to >= from;
    const double lo = forward ? from : to, hi = forward ? to : from;
    const bool closedLo = forward ? includeFrom : true, closedHi = forward ? true : includeFrom;
    double period = 0;
    if (len > 0 && mode == WrapMode::Loop)
        period = len;
    else if (len > 0 && mode == WrapMode::PingPong)
        period = 2 * len;

    // Reused between calls: nothing called from here can come back in.
    static thread_local std::vector<Passed> passed;
    passed.clear();
    for (size_t i = 0; i < events.size(); ++i) {
        const AnimationEvent& e = events[i];
        double t = std::clamp(static_cast<double>(e.time), 0.0, std::max(len, 0.0));
        auto add = [&](double at) {
            passed.push_back({at, i, &e});
        };
        PointsWithin(t, period, lo, hi, closedLo, closedHi, add);
        // The way back of a ping-pong passes the event a second time, except at the two turning points.
        if (mode == WrapMode::PingPong && period > 0 && t > 0 && t < len)
            PointsWithin(2 * len - t, period, lo, hi, closedLo, closedHi, add);
    }
    // At a loop's seam the end of one loop (a later clip time) comes before the start of the next.
    std::sort(passed.begin(), passed.end(), [forward](const Passed& a, const Passed& b) {
        if (a.at != b.at)
            return forward ? a.at < b.at : a.at > b.at;
        if (a.event->time != b.event->time)
            return forward ? a.event->time > b.event->time : a.event->time < b.event->time;
        return forward ? a.order < b.order : a.order > b.order;
    });
    size_t n = std::min(passed.size(), kMaxEventsPerStep);
    for (size_t i = 0; i < n; ++i)
        out.push_back(passed[i].event);
}

} // namespace ec
