/*
 * Copies the screen into a new texture, clearing the active render target for the read and putting
 * the previous one back afterwards.
 */
#include "camera/ScreenCapture.h"

#include "RenderTexture.h"
#include "Screen.h"

#include <algorithm>

namespace ec {

std::shared_ptr<Texture2D> ScreenCapture::ReadScreen() {
    // At least one pixel each way, so a zero-sized screen still gives a texture with valid
    // dimensions.
    const int width = std::max(1, Screen::Width());
    const int height = std::max(1, Screen::Height());
    auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGB24, false);
    texture->name = "Screen capture";
    // The screen, not whatever render texture a pass left active.
    std::shared_ptr<RenderTexture> active = RenderTexture::Active();
    RenderTexture::SetActive(nullptr);
    texture->ReadPixels(Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0, false);
    RenderTexture::SetActive(active);
    return texture;
}

} // namespace ec
