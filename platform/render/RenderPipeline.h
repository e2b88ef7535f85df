#pragma once
// RenderPipeline: the list of render features and the running of their passes for one camera. Renderers
// use RenderPipeline::Default() unless given another; the game adds its features there at start-up:
//     RenderPipeline::Default().AddFeature(std::make_shared<AtmosphericFogRenderFeature>());
// Drawing a camera with passes goes: CollectPasses (every feature's AddRenderPasses), ConfigurePasses, then
// RunPasses(event) at each point of the camera's drawing, then CleanupPasses. An exception from a feature
// or pass is logged and that pass is skipped; the frame goes on.

#include "RenderFeature.h"

#include <memory>
#include <vector>

namespace ec {

class RenderPipeline {
public:
    // Calls the feature's Create.
    void AddFeature(std::shared_ptr<RenderFeature> feature);
    void RemoveFeature(const std::shared_ptr<RenderFeature>& feature);
    void ClearFeatures() { features.clear(); }
    const std::vector<std::shared_ptr<RenderFeature>>& Features() const { return features; }

    void CollectPasses(PassQueue& queue, const RenderingData& data) const;
    static void ConfigurePasses(const PassQueue& queue, CommandContext& cmd, const RenderingData& data);
    // Runs the queued passes whose event lies in (after, upTo], in event order.
    static void RunPasses(const PassQueue& queue, CommandContext& cmd, const RenderingData& data,
                          RenderPassEvent after, RenderPassEvent upTo);
    static void CleanupPasses(const PassQueue& queue, CommandContext& cmd);

    static RenderPipeline& Default();

private:
    std::vector<std::shared_ptr<RenderFeature>> features;
};

} // namespace ec
