#pragma once
// RenderingData: what a render feature and its passes know about the camera being drawn: the camera, its
// kind, the description of its colour target and the colour target itself. While passes run, shaders can
// sample the scene's depth as "_CameraDepthTexture" (non-linear 0..1 depth as the depth buffer holds it;
// with ec_MatrixInvP and ec_MatrixInvV it gives back view and world positions).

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
};

} // namespace ec
