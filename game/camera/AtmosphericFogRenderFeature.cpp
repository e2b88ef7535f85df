/*
 * Queues a fog pass per camera and draws it, folding a stacked camera's fog into the pass of the
 * camera below where the picture allows. Create builds the pass and its two materials;
 * AddRenderPasses then refreshes the target and settings for each camera and decides on folding,
 * and Execute fills the chosen material and blits. One pass object serves every camera, so a
 * queued pass has to run before AddRenderPasses is called for the next one. The folded pair kept
 * in it carries the decision to that next call, so the lower camera has to come first.
 */
#include "camera/AtmosphericFogRenderFeature.h"

#include "Light.h"
#include "Log.h"

#include <glm/matrix.hpp>

namespace ec {

namespace {
// Shader property ids, looked up once when the pass is first used.
struct FogIds {
    int inverseView = Shader::PropertyToID("_InverseView");
    int color = Shader::PropertyToID("_Color");
    int sunColor = Shader::PropertyToID("_SunColor");
    int fogDensity = Shader::PropertyToID("_FogDensity");
    int fogDensityPower = Shader::PropertyToID("_FogDensityPower");
    int skyAlpha = Shader::PropertyToID("_SkyAlpha");
    int useHeightFog = Shader::PropertyToID("_UseHeightFog");
    int fogHeightStart = Shader::PropertyToID("_FogHeightStart");
    int fogHeightEnd = Shader::PropertyToID("_FogHeightEnd");
    int fogHeightPower = Shader::PropertyToID("_FogHeightPower");
    int extraFogHeightEnd = Shader::PropertyToID("_ExtraFogHeightEnd");
    int extraFogHeightPower = Shader::PropertyToID("_ExtraFogHeightPower");
    int directionalIntesity = Shader::PropertyToID("_DirectionalIntesity");
    int directionalPower = Shader::PropertyToID("_DirectionalPower");
};

const FogIds& Ids() {
    static const FogIds ids;
    return ids;
}

// Preview and reflection cameras get no fog.
bool Fogged(CameraType type) {
    return type == CameraType::Game || type == CameraType::SceneView;
}

// Whether the fog seen by the camera leans towards the sun colour anywhere. The direction through a point
// of the far plane is a straight function of the point, so its greatest share of the sun's direction is
// at a corner.
bool SeesTheSun(const Camera& camera, const AtmosphericFogRenderFeature::Settings& s) {
    // The negated comparison also sends a NaN intensity down this path. With no tint towards the
    // sun, the view direction cannot matter.
    if (!(s.directionalIntesity > 0))
        return false;
    const Matrix4x4 inverseProjection = glm::inverse(camera.projectionMatrix());
    const Matrix4x4 toWorld = camera.cameraToWorldMatrix();
    const Vector3 sun = Light::SunDirection();
    for (Vector2 corner : {Vector2(-1, -1), Vector2(1, -1), Vector2(-1, 1), Vector2(1, 1)}) {
        // Dividing by w undoes the perspective of the unprojected corner. The 0 as fourth
        // component then applies only the camera's rotation and drops its position, which leaves a
        // direction in world space.
        const Vector4 view = inverseProjection * Vector4(corner, 1, 1);
        // Only the sign of the product counts, so the direction needs no normalising. A corner
        // exactly at right angles to the sun gives 0 and does not count as seeing it.
        if (glm::dot(Vector3(toWorld * Vector4(Vector3(view) / view.w, 0)), sun) > 0)
            return true;
    }
    return false;
}
} // namespace

void AtmosphericFogRenderFeature::Create() {
    m_ScriptablePass = std::make_unique<CustomRenderPass>(shaderName);
    // The pointer is shared, not the values copied, so edits to the feature's settings reach the
    // pass.
    m_ScriptablePass->settings = settings;
    m_ScriptablePass->renderPassEvent = RenderPassEvent::AfterRenderingTransparents;
}

void AtmosphericFogRenderFeature::AddRenderPasses(PassQueue& renderer, const RenderingData& renderingData) {
    if (!m_ScriptablePass)
        Create();
    CustomRenderPass& pass = *m_ScriptablePass;
    pass.source = renderer.cameraColorTarget();
    pass.settings = settings;
    // True when the previous call already folded this camera's fog into the pass below. The two
    // null checks come first so that a pair of empty references cannot pass for a match.
    const bool drawnBelow = renderingData.camera && renderingData.stackedOn &&
                            pass.foldedCamera == renderingData.camera &&
                            pass.foldedOnto == renderingData.stackedOn;
    // The pair is cleared after the comparison but before the early return, so each fold is used
    // once. With B stacked on A and C on B, A's call records (B, A), B's call matches it and
    // queues nothing, and C's call finds no pair and queues its own pass.
    pass.foldedCamera.Reset();
    pass.foldedOnto.Reset();
    pass.haze = false;
    if (drawnBelow)
        return;
    // Both camera types have to be fogged: Execute draws nothing for other types, and the stacked
    // camera gives up its own pass once folded. The settings are tested before SeesTheSun
    // dereferences them.
    if (Camera* next = renderingData.stackedNext;
        next && renderingData.camera && pass.hazeMaterial && Fogged(renderingData.cameraType) &&
        Fogged(next->cameraType) && settings && !SeesTheSun(*next, *settings)) {
        pass.haze = true;
        pass.foldedCamera = next;
        pass.foldedOnto = renderingData.camera;
    }
    renderer.EnqueuePass(pass);
}

AtmosphericFogRenderFeature::CustomRenderPass::CustomRenderPass(const std::string& shaderName) {
    Ids();
    if (std::shared_ptr<Shader> shader = Shader::Find(shaderName)) {
        material = std::make_shared<Material>(shader);
        material->name = "AtmosphericFog";
        // The shader is copied before its source is changed, so the plain material keeps the
        // version without the define. The define goes in front because it has to precede the code
        // that tests it.
        auto haze = std::make_shared<Shader>(*shader);
        haze->name += " (stacked haze)";
        haze->fragmentSource = "#define ATMOSPHERIC_FOG_HAZE\n" + haze->fragmentSource;
        hazeMaterial = std::make_shared<Material>(haze);
        hazeMaterial->name = "AtmosphericFog (stacked haze)";
    } else {
        Log::Warning("AtmosphericFogRenderFeature: no shader named \"" + shaderName + "\", the fog is off");
    }
}

void AtmosphericFogRenderFeature::CustomRenderPass::Configure(
    CommandContext& cmd, const RenderTextureDescriptor& cameraTextureDescriptor) {
    tempTexture = cmd.GetTemporaryRT(cameraTextureDescriptor);
}

void AtmosphericFogRenderFeature::CustomRenderPass::Execute(CommandContext& cmd,
                                                            const RenderingData& renderingData) {
    if (!material || !settings)
        return;
    // Repeated here because AddRenderPasses queues the pass for every camera type.
    if (renderingData.cameraType != CameraType::Game && renderingData.cameraType != CameraType::SceneView)
        return;
    if (!renderingData.camera || !source || !tempTexture)
        return;
    const FogIds& id = Ids();
    const Settings& s = *settings;
    // AddRenderPasses sets haze only when hazeMaterial exists, so the dereference holds.
    Material& m = haze ? *hazeMaterial : *material;
    m.SetMatrix(id.inverseView, renderingData.camera->cameraToWorldMatrix());
    m.SetColor(id.color, s.color);
    m.SetColor(id.sunColor, s.sunColor);
    m.SetFloat(id.fogDensity, s.fogDensity);
    m.SetFloat(id.fogDensityPower, s.fogDensityPower);
    m.SetFloat(id.skyAlpha, s.skyAlpha);
    m.SetInt(id.useHeightFog, s.useHeightFog ? 1 : 0);
    m.SetFloat(id.fogHeightStart, s.fogHeightStart);
    m.SetFloat(id.fogHeightEnd, s.fogHeightEnd);
    m.SetFloat(id.fogHeightPower, s.fogHeightPower);
    m.SetFloat(id.extraFogHeightEnd, s.extraFogHeightEnd);
    m.SetFloat(id.extraFogHeightPower, s.extraFogHeightPower);
    m.SetFloat(id.directionalIntesity, s.directionalIntesity);
    m.SetFloat(id.directionalPower, s.directionalPower);
    // The fog shader reads the colours it replaces, and a texture cannot reliably be sampled while
    // it is being drawn to, hence the detour through the temporary texture.
    cmd.Blit(source, tempTexture, &m, 0);
    cmd.Blit(tempTexture, source, nullptr, 0);
}

void AtmosphericFogRenderFeature::CustomRenderPass::FrameCleanup(CommandContext& /*cmd*/) {}

} // namespace ec
