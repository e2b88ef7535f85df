/*
 * Implements size-checked render textures, the current read-back target and a pool of reusable
 * temporaries. A temporary leaves the pool while in use and returns through ReleaseTemporary.
 */
#include "RenderTexture.h"

#include "Texture2D.h"

#include <algorithm>
#include <fmt/format.h>

namespace ec {

namespace {
struct Pool {
    std::vector<std::shared_ptr<RenderTexture>> free;
    // Weak, so being active does not keep a texture alive; once it is destroyed Active returns
    // null.
    std::weak_ptr<RenderTexture> active;
};
Pool& ThePool() {
    static Pool pool;
    return pool;
}

void CheckSize(int w, int h) {
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
        throw TextureError(fmt::format("RenderTexture: {}x{} is not a valid size (1 to 16384)", w, h));
}
} // namespace

RenderTexture::RenderTexture(int w, int h, int depthBits, RenderTextureFormat f)
    : RenderTexture(RenderTextureDescriptor{w, h, f, depthBits}) {}

RenderTexture::RenderTexture(const RenderTextureDescriptor& d) : desc(d) {
    CheckSize(d.width, d.height);
    width = d.width;
    height = d.height;
}

void RenderTexture::Resize(int w, int h) {
    CheckSize(w, h);
    // The descriptor and the base class's size must change together, since the pool matches on the
    // descriptor.
    desc.width = width = w;
    desc.height = height = h;
    Touch();
}

std::shared_ptr<RenderTexture> RenderTexture::Active() {
    return ThePool().active.lock();
}
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> rt) {
    ThePool().active = rt;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(const RenderTextureDescriptor& d) {
    auto& free = ThePool().free;
    // All four descriptor fields must match. A reused texture is returned as it is, with no
    // clearing here.
    auto it = std::find_if(free.begin(), free.end(), [&](auto& rt) { return rt->Descriptor() == d; });
    if (it != free.end()) {
        auto rt = *it;
        free.erase(it);
        return rt;
    }
    return std::make_shared<RenderTexture>(d);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int w, int h, int depthBits,
                                                           RenderTextureFormat f) {
    return GetTemporary(RenderTextureDescriptor{w, h, f, depthBits});
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    if (!rt)
        return;
    auto& free = ThePool().free;
    // A second release of the same texture must not add it again, or two callers could be handed
    // one texture. The limit of 16 counts the whole pool, and the front entry, released longest
    // ago, is dropped first.
    if (std::find(free.begin(), free.end(), rt) == free.end())
        free.push_back(rt);
    // A handful per description is all a frame needs.
    if (free.size() > 16)
        free.erase(free.begin());
}

void RenderTexture::ClearTemporaryPool() {
    ThePool().free.clear();
}

} // namespace ec
