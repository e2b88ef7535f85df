/*
 * Counts each impact in an atomic counter and logs it; the two counters are separate, so
 * ResetCounts does not clear both in one step.
 */
#include "Haptics.h"

#include "Log.h"

#include <atomic>

namespace ec {

namespace {
std::atomic<int> lightCount{0};
std::atomic<int> mediumCount{0};
} // namespace

void Haptics::LightImpact() {
    ++lightCount;
    Log::Info("Haptic: light");
}

void Haptics::MediumImpact() {
    ++mediumCount;
    Log::Info("Haptic: medium");
}

int Haptics::LightCount() {
    return lightCount.load();
}
int Haptics::MediumCount() {
    return mediumCount.load();
}

void Haptics::ResetCounts() {
    lightCount = 0;
    mediumCount = 0;
}

} // namespace ec
