#pragma once
// AvatarIKGoal: the four limb ends an inverse-kinematics pass can place.

#include "FieldTraits.h"

#include <array>
#include <utility>

namespace ec {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

template <>
struct EnumNames<AvatarIKGoal> {
    static constexpr std::array<std::pair<int, const char*>, 4> values{
        {{0, "LeftFoot"}, {1, "RightFoot"}, {2, "LeftHand"}, {3, "RightHand"}}};
};

} // namespace ec
