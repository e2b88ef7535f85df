#pragma once
// CameraShot: copies the rendered screen into a texture and shows it in three raw images of the interface,
// each sized inside its parent. Shot() (an entry point for scene events) or the space bar asks for a
// capture; it is taken at the end of that frame, after the frame was drawn, and `width` and `height` then
// hold the capture's size (the screen's size in pixels).

#include "RawImage.h"
#include "toolkit/SingletonBehaviour.h"

#include <cstdint>
#include <memory>

namespace ec {

class Texture2D;

class CameraShot : public SingletonBehaviour<CameraShot> {
    EC_COMPONENT(CameraShot, SingletonBehaviour<CameraShot>)

    static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::None};

    // A capture is due after the next rendered frame.
    bool grab = false;
    Ref<RawImage> rawImage;
    Ref<RawImage> rawImage2;
    Ref<RawImage> rawImage3;
    // Size of the last capture, in pixels.
    int32_t width = 1024;
    int32_t height = 1500;

    template <class V>
    void Reflect(V& v) {
        v.Field("grab", grab);
        v.Field("rawImage", rawImage);
        v.Field("rawImage2", rawImage2);
        v.Field("rawImage3", rawImage3);
        v.Field("width", width);
        v.Field("height", height);
        v.Method("Shot", &CameraShot::Shot);
    }

    void Initialize() override {}
    void Shot() { grab = true; }
    // The texture of the last capture; null before the first.
    const std::shared_ptr<Texture2D>& LastCapture() const { return lastCapture; }

protected:
    void Update() override;
    void LateUpdate() override;
    // Deactivation drops a capture waiting for the end of the frame; the request (grab) stays.
    void OnDisable() override;

private:
    std::shared_ptr<Texture2D> lastCapture;
    bool captureQueued = false;

    Routine CaptureAtEndOfFrame();
    void Capture();
};

} // namespace ec
