/*
 * Turns a key press into one grey capture. Update sets grab, LateUpdate queues a coroutine for the
 * end of the frame, and Capture reads, converts and shows the picture, then clears grab. Meanwhile
 * captureQueued keeps a second coroutine from starting while one waits.
 */
#include "camera/Test.h"

#include "Input.h"
#include "Sprite.h"
#include "camera/ScreenCapture.h"

#include <algorithm>

namespace ec {

void Test::Update() {
    if (Input::GetKeyDown(KeyCode::Space))
        grab = true;
}

void Test::LateUpdate() {
    if (grab && !captureQueued)
        StartCoroutine(CaptureAtEndOfFrame());
}

void Test::OnDisable() {
    // Without this reset, a capture dropped by deactivation would leave the flag set and block the
    // later ones.
    if (!gameObject().ActiveInHierarchy())
        captureQueued = false;
}

Routine Test::CaptureAtEndOfFrame() {
    captureQueued = true;
    co_await WaitForEndOfFrame();
    captureQueued = false;
    if (grab)
        Capture();
}

void Test::Capture() {
    std::shared_ptr<Texture2D> texture = ScreenCapture::ReadScreen();
    std::vector<Color> pixels = texture->GetPixels();
    for (Color& c : pixels) {
        const float v = (c.r + c.g + c.b) / 3.0f;
        c = {v, v, v, 1};
    }
    texture->SetPixels(pixels);
    texture->Apply();
    if (RendererComponent* display = m_Display.Get())
        display->material()->SetMainTexture(texture);
    if (Image* target = image.Get()) {
        const Rect cut{0, 0, std::min(kSpriteWidth, static_cast<float>(texture->Width())),
                       std::min(kSpriteHeight, static_cast<float>(texture->Height()))};
        target->overrideSprite = Sprite::Create(texture, cut, {0.5f, 0.5f});
    }
    grab = false;
}

} // namespace ec
