#pragma once
// Texture: what every kind of texture shares: its size in pixels, how it is sampled (filter, wrap) and a
// content version that the graphics backend compares with what it uploaded. Texture2D keeps its pixels on
// the CPU; RenderTexture lives only on the GPU (a camera or a full-screen pass draws into it).

#include "Asset.h"
#include "FieldTraits.h"
#include "GpuResource.h"
#include "Math.h"

#include <array>
#include <cstdint>
#include <utility>

namespace ec {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

template <>
struct EnumNames<FilterMode> {
    static constexpr std::array<std::pair<int, const char*>, 3> values{
        {{0, "Point"}, {1, "Bilinear"}, {2, "Trilinear"}}};
};
template <>
struct EnumNames<TextureWrapMode> {
    static constexpr std::array<std::pair<int, const char*>, 3> values{
        {{0, "Repeat"}, {1, "Clamp"}, {2, "Mirror"}}};
};

class Texture : public Asset {
public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    Vector2 TexelSize() const { return {width > 0 ? 1.0f / width : 0.0f, height > 0 ? 1.0f / height : 0.0f}; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    std::string name;

    // Moves on with every change the GPU copy has to follow.
    uint64_t ContentVersion() const { return contentVersion; }
    GpuSlot& Gpu() const { return gpu; }
    virtual bool IsRenderTexture() const { return false; }

protected:
    int width = 0;
    int height = 0;
    uint64_t contentVersion = 1;
    void Touch() { ++contentVersion; }

private:
    mutable GpuSlot gpu;
};

} // namespace ec
