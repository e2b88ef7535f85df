#pragma once
// RenderFeature: a plug-in of the render pipeline that adds passes to cameras (the atmospheric fog is one).
// Create runs once when the feature is added to a pipeline; AddRenderPasses runs every frame for every
// camera the renderer draws (game cameras and others alike; a pass that is for game cameras only checks
// renderingData.cameraType) and enqueues the passes for that camera.

#include "PassQueue.h"
#include "RenderPass.h"

namespace ec {

class RenderFeature {
public:
    virtual ~RenderFeature() = default;
    virtual void Create() = 0;
    virtual void AddRenderPasses(PassQueue& renderer, const RenderingData& renderingData) = 0;
};

} // namespace ec
