#pragma once
// WrapMode: what playback does at the end of a clip. Clips carry one (the loop flag of scene data is Loop or
// Once); the simple clip player can override it for all its clips or per clip. In the state machine a
// clip loops under Loop and PingPong and holds its last pose under the others.

#include "FieldTraits.h"

#include <array>
#include <utility>

namespace ec {

enum class WrapMode {
    Default = 0,      // defer to the next level up (clip player -> clip)
    Once = 1,         // play to the end, then stop (the clip player) or hold (the state machine)
    Loop = 2,         // start again from the beginning
    PingPong = 4,     // play forwards, then backwards, and so on
    ClampForever = 8, // play to the end and keep playing the last pose
};

template <>
struct EnumNames<WrapMode> {
    static constexpr std::array<std::pair<int, const char*>, 6> values{
        {{0, "Default"}, {1, "Once"}, {1, "Clamp"}, {2, "Loop"}, {4, "PingPong"}, {8, "ClampForever"}}};
};

} // namespace ec
