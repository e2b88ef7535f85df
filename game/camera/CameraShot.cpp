/*
 * Turns a capture request into one read of the screen per frame. Update or Shot() sets grab,
 * LateUpdate queues a coroutine for it, and the coroutine captures at the end of the frame and
 * clears grab. captureQueued keeps a second coroutine from being queued for the same request.
 */
#include "camera/CameraShot.h"

#include "Input.h"
#include "Screen.h"
#include "camera/ScreenCapture.h"
#include "ui/CanvasExtension.h"

namespace ec {

void CameraShot::Update() {
    if (Input::GetKeyDown(KeyCode::Space))
        grab = true;
}

void CameraShot::LateUpdate() {
    if (grab && !captureQueued)
        StartCoroutine(CaptureAtEndOfFrame());
}

void CameraShot::OnDisable() {
    // Deactivation ends the waiting coroutine, which then cannot clear the flag itself; left set,
    // it would stop LateUpdate from queueing another capture.
    if (!gameObject().ActiveInHierarchy())
        captureQueued = false;
}

Routine CameraShot::CaptureAtEndOfFrame() {
    captureQueued = true;
    co_await WaitForEndOfFrame();
    captureQueued = false;
    if (grab)
        Capture();
}

void CameraShot::Capture() {
    width = Screen::Width();
    height = Screen::Height();
    std::shared_ptr<Texture2D> texture = ScreenCapture::ReadScreen();
    // Read back and written unchanged: the pixels become the texture's own, ready for upload.
    texture->SetPixels(texture->GetPixels());
    texture->Apply();
    lastCapture = texture;
    for (const Ref<RawImage>& image : {rawImage, rawImage2, rawImage3}) {
        RawImage* raw = image.Get();
        if (!raw)
            continue;
        raw->texture = texture;
        CanvasExtension::SizeToParent(*raw, 0);
    }
    grab = false;
}

} // namespace ec
