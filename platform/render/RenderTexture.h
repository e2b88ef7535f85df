#pragma once
// RenderTexture: a texture the GPU draws into: a camera's target (Camera::targetTexture) or the colour
// target and temporary texture of a full-screen pass. It has no CPU pixels; Texture2D::ReadPixels reads it
// back while it is the active one. Temporary textures come from a pool keyed by their description and go
// back with ReleaseTemporary. Headless, nothing draws into a render texture and read-back gives its clear
// colour (transparent black).

#include "Texture.h"

#include <memory>
#include <vector>

namespace ec {

enum class RenderTextureFormat { ARGB32 = 0, ARGBHalf = 2, ARGBFloat = 11, Depth = 1 };

template <>
struct EnumNames<RenderTextureFormat> {
    static constexpr std::array<std::pair<int, const char*>, 4> values{
        {{0, "ARGB32"}, {2, "ARGBHalf"}, {11, "ARGBFloat"}, {1, "Depth"}}};
};

struct RenderTextureDescriptor {
    int width = 256;
    int height = 256;
    RenderTextureFormat format = RenderTextureFormat::ARGB32;
    int depthBufferBits = 24; // 0, 16 or 24 (24 comes with an 8-bit stencil)
    bool operator==(const RenderTextureDescriptor&) const = default;
};

class RenderTexture : public Texture {
public:
    // Throws TextureError for a size below 1 or above 16384.
    RenderTexture(int width, int height, int depthBufferBits = 24,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);
    explicit RenderTexture(const RenderTextureDescriptor& desc);

    const RenderTextureDescriptor& Descriptor() const { return desc; }
    int DepthBufferBits() const { return desc.depthBufferBits; }
    RenderTextureFormat Format() const { return desc.format; }
    bool IsRenderTexture() const override { return true; }
    // Changes the size; what was drawn is lost.
    void Resize(int width, int height);

    // The target that Texture2D::ReadPixels reads; null means the screen (the last drawn frame).
    static std::shared_ptr<RenderTexture> Active();
    static void SetActive(std::shared_ptr<RenderTexture> rt);

    static std::shared_ptr<RenderTexture> GetTemporary(const RenderTextureDescriptor& desc);
    static std::shared_ptr<RenderTexture>
    GetTemporary(int width, int height, int depthBufferBits = 0,
                 RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);
    // Drops pooled textures not handed out (the backend calls it when its context goes).
    static void ClearTemporaryPool();

private:
    RenderTextureDescriptor desc;
};

} // namespace ec
