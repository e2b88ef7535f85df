#pragma once
// The 32 object layers and masks of them. Layers 0..5 carry the usual engine names; the game names its own
// layers at start-up (SetLayerName). A mask has bit n set for layer n.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ec {

struct LayerMask {
    uint32_t value = 0xFFFFFFFFu;

    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    // -1 when no layer has this name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

} // namespace ec
