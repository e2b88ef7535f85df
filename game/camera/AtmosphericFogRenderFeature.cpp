#include "camera/AtmosphericFogRenderFeature.h"

#include "Camera.h"
#include "Log.h"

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
} // namespace

void AtmosphericFogRenderFeature::Create() {
    m_ScriptablePass = std::make_unique<CustomRenderPass>(shaderName);
    m_ScriptablePass->settings = settings;
    m_ScriptablePass->renderPassEvent = RenderPassEvent::AfterRenderingTransparents;
}

void AtmosphericFogRenderFeature::AddRenderPasses(PassQueue& renderer,
                                                  const RenderingData& /*renderingData*/) {
    if (!m_ScriptablePass)
        Create();
    m_ScriptablePass->source = renderer.cameraColorTarget();
    m_ScriptablePass->settings = settings;
    renderer.EnqueuePass(*m_ScriptablePass);
}

AtmosphericFogRenderFeature::CustomRenderPass::CustomRenderPass(const std::string& shaderName) {
    Ids();
    if (std::shared_ptr<Shader> shader = Shader::Find(shaderName)) {
        material = std::make_shared<Material>(shader);
        material->name = "AtmosphericFog";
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
    if (renderingData.cameraType != CameraType::Game && renderingData.cameraType != CameraType::SceneView)
        return;
    if (!renderingData.camera || !source || !tempTexture)
        return;
    const FogIds& id = Ids();
    const Settings& s = *settings;
    Material& m = *material;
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
    cmd.Blit(source, tempTexture, &m, 0);
    cmd.Blit(tempTexture, source, nullptr, 0);
}

void AtmosphericFogRenderFeature::CustomRenderPass::FrameCleanup(CommandContext& /*cmd*/) {}

} // namespace ec
