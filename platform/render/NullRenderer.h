#pragma once
// NullRenderer: the renderer when headless. It draws nothing and touches no graphics library; every other
// part of the engine runs the same. It has no frames to capture.

#include "FrameRenderer.h"

namespace ec {

class NullRenderer : public FrameRenderer {
public:
    void Render(Engine& engine) override;
    std::shared_ptr<Texture2D> CaptureLastFrame() override { return nullptr; }
    int FramesRendered() const { return frames; }

private:
    int frames = 0;
};

} // namespace ec
