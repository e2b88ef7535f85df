#pragma once
// RenderingData: what a render feature and its passes know about the camera being drawn: the camera, its
// kind, the description of its colour target and the colour target itself. While passes run, shaders can
// sample the scene's depth as "_CameraDepthTexture" (non-linear 0..1 depth as the depth buffer holds it;
// with ec_MatrixInvP and ec_MatrixInvV it gives back view and world positions).
//
// Cameras stack: a camera running the render features that clears only the depth and draws the same pixels
// of the same target after another one running them is stacked on it, when the cameras between them (if
// any) run none and keep the picture (clear only the depth, or nothing). Its picture lies over the other's,
// and its own depth starts empty, so a full-screen effect may fold what it would do over the stacked
// camera's empty pixels into the lower camera's pass and run once for both (the fog does); what the
// cameras above the lower one draw then lies over that.

#include "RenderTexture.h"

#include <memory>

namespace ec {

class Camera;
enum class CameraType;

struct RenderingData {
    Camera* camera = nullptr;
    CameraType cameraType{};
    RenderTextureDescriptor cameraTargetDescriptor;
    std::shared_ptr<RenderTexture> cameraColorTarget;
    // The camera this one is stacked on, and the first one stacked on this one (null when there is none);
    // valid while the frame is drawn.
    Camera* stackedOn = nullptr;
    Camera* stackedNext = nullptr;
};

} // namespace ec
