#pragma once
// PassQueue: what a render feature's AddRenderPasses is given for one camera: the camera's colour target and
// the queue the feature enqueues its passes in.

#include "RenderPass.h"

#include <memory>
#include <vector>

namespace ec {

class PassQueue {
public:
    explicit PassQueue(std::shared_ptr<RenderTexture> colorTarget) : colorTarget(std::move(colorTarget)) {}

    const std::shared_ptr<RenderTexture>& cameraColorTarget() const { return colorTarget; }
    // The pass must outlive the camera's drawing (features own their passes).
    void EnqueuePass(RenderPass& pass) { passes.push_back(&pass); }
    // In the order enqueued; the renderer runs them ordered by event, stable within one event.
    const std::vector<RenderPass*>& Passes() const { return passes; }

private:
    std::shared_ptr<RenderTexture> colorTarget;
    std::vector<RenderPass*> passes;
};

} // namespace ec
