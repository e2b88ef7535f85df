#pragma once
// The game's random numbers: one process-wide generator, seeded by the engine (--seed) so runs repeat.
// Float ranges include both ends; integer ranges exclude the upper bound.

#include "Math.h"

#include <cstdint>

namespace ec {

class Random {
public:
    static void InitState(uint64_t seed);
    static float value();                     // [0, 1]
    static float Range(float min, float max); // [min, max]
    static int Range(int min, int max);       // [min, max), min when max <= min
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotationUniform();
    static uint64_t NextBits();
};

} // namespace ec
