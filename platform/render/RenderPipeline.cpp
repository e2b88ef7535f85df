/*
 * Keeps the shared feature list and drives the passes those features queue for a camera. The pass
 * steps are static and work only on the queue they are given, so one camera's passes stay apart
 * from another's. Each call into a feature or pass has its own try block, so a std::exception from
 * one does not stop the rest.
 */
#include "RenderPipeline.h"

#include "Engine.h"

#include <algorithm>

namespace ec {

void RenderPipeline::AddFeature(std::shared_ptr<RenderFeature> feature) {
    if (!feature)
        return;
    try {
        // Create runs before the feature joins the list, so one that throws is never asked for
        // passes.
        feature->Create();
    } catch (const std::exception& e) {
        Engine::ReportException("RenderFeature.Create", nullptr, e);
        return;
    }
    features.push_back(std::move(feature));
}

void RenderPipeline::RemoveFeature(const std::shared_ptr<RenderFeature>& feature) {
    features.erase(std::remove(features.begin(), features.end(), feature), features.end());
}

// Passes a feature enqueued before throwing stay in the queue. Features must not add or remove
// features from here, as that would invalidate the loop.
void RenderPipeline::CollectPasses(PassQueue& queue, const RenderingData& data) const {
    for (const auto& f : features) {
        try {
            f->AddRenderPasses(queue, data);
        } catch (const std::exception& e) {
            Engine::ReportException("RenderFeature.AddRenderPasses", nullptr, e);
        }
    }
}

void RenderPipeline::ConfigurePasses(const PassQueue& queue, CommandContext& cmd, const RenderingData& data) {
    for (RenderPass* p : queue.Passes()) {
        try {
            p->Configure(cmd, data.cameraTargetDescriptor);
        } catch (const std::exception& e) {
            Engine::ReportException("RenderPass.Configure", nullptr, e);
        }
    }
}

void RenderPipeline::RunPasses(const PassQueue& queue, CommandContext& cmd, const RenderingData& data,
                               RenderPassEvent after, RenderPassEvent upTo) {
    std::vector<RenderPass*> due;
    // The lower bound is exclusive and the upper inclusive, so back-to-back ranges run a pass
    // once: an event of 450 falls in (300, 450] and not in (450, 500].
    for (RenderPass* p : queue.Passes())
        if (p->renderPassEvent > after && p->renderPassEvent <= upTo)
            due.push_back(p);
    std::stable_sort(due.begin(), due.end(),
                     [](RenderPass* a, RenderPass* b) { return a->renderPassEvent < b->renderPassEvent; });
    for (RenderPass* p : due) {
        try {
            p->Execute(cmd, data);
        } catch (const std::exception& e) {
            Engine::ReportException("RenderPass.Execute", nullptr, e);
        }
    }
}

void RenderPipeline::CleanupPasses(const PassQueue& queue, CommandContext& cmd) {
    for (RenderPass* p : queue.Passes()) {
        try {
            p->FrameCleanup(cmd);
        } catch (const std::exception& e) {
            Engine::ReportException("RenderPass.FrameCleanup", nullptr, e);
        }
    }
}

RenderPipeline& RenderPipeline::Default() {
    static RenderPipeline pipeline;
    return pipeline;
}

} // namespace ec
