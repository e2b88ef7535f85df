/*
 * Keeps one process-wide table of 32 layer names and turns names into layer numbers and masks.
 */
#include "LayerMask.h"

#include <array>

namespace ec {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = {"Default", "TransparentFX", "Ignore Raycast",
                                                "",        "Water",         "UI"};
    return names;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots are skipped, so an empty name finds no layer; of two equal names the lower
    // layer wins.
    for (int i = 0; i < 32; ++i)
        if (!Names()[static_cast<size_t>(i)].empty() && Names()[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : std::string();
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // Unknown names add no bit. With the initial table, {"Water", "UI"} gives bits 4 and 5, 0x30.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0)
            mask |= 1u << l;
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32)
        Names()[static_cast<size_t>(layer)] = std::move(name);
}

} // namespace ec
