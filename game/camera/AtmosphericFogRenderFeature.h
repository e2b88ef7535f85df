#pragma once
// AtmosphericFogRenderFeature: the full-screen fog of the scene, a render feature whose one pass runs after
// the transparent objects of every game (or scene-view) camera. The pass hands the settings and the
// camera's camera-to-world matrix ("_InverseView") to the fog shader and draws the camera's colour target
// through it into a temporary texture, then copies that back. The fog model lives in the shader
// (assets/shaders/AtmosphericFog.*): exponential distance fog, optional height fog, a tint towards the
// sun, and the sky (pixels without geometry) fogged by skyAlpha. Without the shader the pass is still
// queued every frame and draws nothing. Interface canvases drawn by the camera come after the pass, so the
// fog never covers the interface.
//
// A camera stacked on the one drawn before it (RenderingData) gets no pass of its own where it does not look
// towards the sun: over its cleared depth its fog is then the plain sky fog everywhere, and the lower
// camera's pass draws that too (through `hazeMaterial`, the fog shader built with ATMOSPHERIC_FOG_HAZE), so
// the picture of the stack is fogged in one pass. What the stacked camera draws then lies over its haze.
//
// The feature is an asset of the pipeline: a file {"settings": {"color": "#BFE3FF", "fogDensity": 0.01, ...}}
// (field names as in Settings), installed once with
//     RenderPipeline::Default().AddFeature(AssetStore::Get().Load<AtmosphericFogRenderFeature>(path));
// Edits of `settings` take effect in the next frame.

#include "Asset.h"
#include "Camera.h"
#include "Material.h"
#include "Ref.h"
#include "RenderFeature.h"

#include <memory>
#include <string>

namespace ec {

class AtmosphericFogRenderFeature : public RenderFeature, public Asset {
public:
    static constexpr const char* kShaderName = "Hidden/AtmosphericFog";

    struct Settings {
        Color color{0.7490196f, 0.8901961f, 1, 1};
        Color sunColor{0.8773585f, 0.8098478f, 0.6911268f, 1};
        float fogDensity = 0.01f;
        float fogDensityPower = 1;
        float skyAlpha = 1;
        bool useHeightFog = false;
        float fogHeightStart = 0;
        float fogHeightEnd = 30;
        float fogHeightPower = 0.5f;
        float extraFogHeightEnd = 0;
        float extraFogHeightPower = 0.5f;
        float directionalIntesity = 1;
        float directionalPower = 1;

        template <class V>
        void Reflect(V& v) {
            v.Field("color", color);
            v.Field("sunColor", sunColor);
            v.Field("fogDensity", fogDensity);
            v.Field("fogDensityPower", fogDensityPower);
            v.Field("skyAlpha", skyAlpha);
            v.Field("useHeightFog", useHeightFog);
            v.Field("fogHeightStart", fogHeightStart);
            v.Field("fogHeightEnd", fogHeightEnd);
            v.Field("fogHeightPower", fogHeightPower);
            v.Field("extraFogHeightEnd", extraFogHeightEnd);
            v.Field("extraFogHeightPower", extraFogHeightPower);
            v.Field("directionalIntesity", directionalIntesity);
            v.Field("directionalPower", directionalPower);
        }
    };

    class CustomRenderPass : public RenderPass {
    public:
        // Finds the fog shader; without it `material` stays empty and the pass never draws.
        explicit CustomRenderPass(const std::string& shaderName = kShaderName);

        // The camera's colour target, set every frame.
        std::shared_ptr<RenderTexture> source;
        // Shared with the feature.
        std::shared_ptr<Settings> settings;
        // Taken in Configure; the renderer releases it when the camera is done.
        std::shared_ptr<RenderTexture> tempTexture;
        std::shared_ptr<Material> material;
        // The same fog with the sky fog of a stacked camera over it.
        std::shared_ptr<Material> hazeMaterial;
        // Whether this pass draws the sky fog of the camera stacked on the one being drawn as well.
        bool haze = false;
        // The stacked camera whose fog the last pass drew, and the camera it is stacked on.
        Ref<Camera> foldedCamera, foldedOnto;

        void Configure(CommandContext& cmd, const RenderTextureDescriptor& cameraTextureDescriptor) override;
        void Execute(CommandContext& cmd, const RenderingData& renderingData) override;
        void FrameCleanup(CommandContext& cmd) override;
    };

    std::unique_ptr<CustomRenderPass> m_ScriptablePass;
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    // The shader the pass looks for (another name only in tests).
    std::string shaderName = kShaderName;

    void Create() override;
    void AddRenderPasses(PassQueue& renderer, const RenderingData& renderingData) override;
};

} // namespace ec
