#pragma once
// How a canvas reaches the screen: drawn over everything in screen pixels, drawn by a camera on a plane
// in front of it (so 3D objects nearer than the plane cover it), or placed in the world like any object.

#include "FieldTraits.h"

#include <array>
#include <utility>

namespace ec {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

template <>
struct EnumNames<RenderMode> {
    static constexpr std::array<std::pair<int, const char*>, 3> values{
        {{0, "ScreenSpaceOverlay"}, {1, "ScreenSpaceCamera"}, {2, "WorldSpace"}}};
};

} // namespace ec
