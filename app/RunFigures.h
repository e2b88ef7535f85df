#pragma once
// RunFigures: how fast a run went, for the "performance" part of `edgecart --summary`: the median, 99th
// percentile and maximum of the frames' wall times, the draw calls per frame and the process's peak memory.
// These figures differ from run to run, so they stay in their own object, apart from the game's state.

#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace ec {

class RunFigures {
public:
    // One frame: its wall time in milliseconds and the draw calls it submitted.
    void AddFrame(double milliseconds, int drawCalls);
    // The value below which the given fraction (0..1) of the frame times lie (nearest rank); 0 without
    // frames.
    double FrameTimePercentile(double fraction) const;
    // {"frameTimeMedianMs", "frameTime99thMs", "frameTimeMaxMs", "drawCallsPerFrame", "peakMemoryMiB"}
    nlohmann::json ToJson() const;

private:
    std::vector<double> frameTimes;
    long long drawCalls = 0;
};

} // namespace ec
