#pragma once
// Test: a developer's capture check. The space bar asks for a capture; at the end of that frame the
// rendered screen is read into a texture, turned grey (each pixel the mean of its three channels), shown as
// the main texture of m_Display's material (when set) and as the override sprite of `image`, cut from the
// rectangle (0, 0, 1080, 1920) around its centre. On a smaller screen the rectangle is cut down to the
// capture, so the sprite shows the whole capture instead of failing.

#include "Engine.h"
#include "Image.h"
#include "RendererComponent.h"

#include <memory>

namespace ec {

class Texture2D;

class Test : public Behaviour {
    EC_COMPONENT(Test, Behaviour)

    bool grab = false;
    // May be absent.
    Ref<RendererComponent> m_Display;
    Ref<Image> image;

    template <class V>
    void Reflect(V& v) {
        v.Field("grab", grab);
        v.Field("m_Display", m_Display);
        v.Field("image", image);
    }

    // The rectangle the sprite is cut from, in capture pixels.
    static constexpr float kSpriteWidth = 1080;
    static constexpr float kSpriteHeight = 1920;

protected:
    void Update() override;
    void LateUpdate() override;
    // Deactivation drops a capture waiting for the end of the frame; the request (grab) stays.
    void OnDisable() override;

private:
    bool captureQueued = false;

    Routine CaptureAtEndOfFrame();
    void Capture();
};

} // namespace ec
