#pragma once
// RenderPass: a step a render feature adds to a camera's drawing, at the point named by its event. For
// each camera that has it queued, the renderer calls Configure (with the description of the camera's
// colour target, to take temporary textures), then Execute at its event, and FrameCleanup once the camera
// is done.

#include "CommandContext.h"
#include "RenderingData.h"

namespace ec {

enum class RenderPassEvent {
    BeforeRenderingOpaques = 250,
    AfterRenderingOpaques = 300,
    BeforeRenderingTransparents = 450,
    AfterRenderingTransparents = 500,
    AfterRendering = 1000,
};

class RenderPass {
public:
    virtual ~RenderPass() = default;

    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingTransparents;

    virtual void Configure(CommandContext& /*cmd*/,
                           const RenderTextureDescriptor& /*cameraTextureDescriptor*/) {}
    virtual void Execute(CommandContext& cmd, const RenderingData& renderingData) = 0;
    virtual void FrameCleanup(CommandContext& /*cmd*/) {}
};

} // namespace ec
