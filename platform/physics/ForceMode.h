#pragma once
// ForceMode: how Rigidbody::AddForce and AddTorque read their vector. Force and Acceleration act over the
// physics step (newtons, or metres per second squared whatever the mass); Impulse and VelocityChange act
// at once (newton seconds, or metres per second whatever the mass). The numbers are the ones scene data
// and the game's tuning use for these modes.

#include <array>
#include <utility>

namespace ec {

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

template <class E>
struct EnumNames;

template <>
struct EnumNames<ForceMode> {
    static constexpr std::array<std::pair<int, const char*>, 4> values{{
        {0, "Force"},
        {5, "Acceleration"},
        {1, "Impulse"},
        {2, "VelocityChange"},
    }};
};

} // namespace ec
