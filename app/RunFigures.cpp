/*
 * Collects a time and a draw-call count per frame, and works out the summary figures only when
 * ToJson asks for them.
 */
#include "RunFigures.h"

#include "ProcessMemory.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace ec {

void RunFigures::AddFrame(double milliseconds, int calls) {
    frameTimes.push_back(milliseconds);
    drawCalls += calls;
}

double RunFigures::FrameTimePercentile(double fraction) const {
    if (frameTimes.empty())
        return 0;
    // Sorts a copy, as the method is const.
    std::vector<double> sorted = frameTimes;
    std::sort(sorted.begin(), sorted.end());
    // With 10 frames, 0.5 gives rank 5 and index 4, while 0.99 gives ceil(9.9) = 10 and index 9. A
    // fraction of 0 gives rank 0, which is held at index 0.
    double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size()));
    size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

nlohmann::json RunFigures::ToJson() const {
    nlohmann::json j;
    j["frameTimeMedianMs"] = FrameTimePercentile(0.5);
    j["frameTime99thMs"] = FrameTimePercentile(0.99);
    j["frameTimeMaxMs"] = FrameTimePercentile(1.0);
    j["drawCallsPerFrame"] =
        frameTimes.empty() ? 0.0 : static_cast<double>(drawCalls) / static_cast<double>(frameTimes.size());
    j["peakMemoryMiB"] = PeakMemoryMiB();
    return j;
}

} // namespace ec
