/*
 * Runs the atmospheric fog feature through the render pipeline's pass steps and looks at what it
 * asked for instead of at pixels. DrawCamera plays one camera's turn, and RecordingContext notes
 * each blit with its source, destination and material. A fogged camera shows up as two blits,
 * through the fog into a temporary texture and back, and an unfogged one as none. The pass carries
 * knowledge from one camera to the next, so for stacked cameras the lower one has to be drawn
 * first.
 */
#include "AssetStore.h"
#include "CameraTest.h"
#include "RenderPipeline.h"
#include "camera/AtmosphericFogRenderFeature.h"

namespace ec::test {
namespace {

// Records what the pass asks for instead of drawing.
class RecordingContext : public CommandContext {
public:
    // The shared pointers keep the textures alive after the pass has let go of them, so their
    // identity can still be compared. The material is a plain pointer and is valid as long as the
    // feature that owns it.
    struct BlitCall {
        std::shared_ptr<Texture> source;
        std::shared_ptr<RenderTexture> destination;
        const Material* material;
    };
    std::vector<BlitCall> blits;
    int temporaries = 0;

    void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
              const Material* material, int) override {
        blits.push_back({source, destination, material});
    }
    // Makes a new texture for each request, so equal pointers in the record mean the same request.
    std::shared_ptr<RenderTexture> GetTemporaryRT(const RenderTextureDescriptor& d) override {
        ++temporaries;
        return std::make_shared<RenderTexture>(d);
    }
};

class FogPassTest : public CameraTest {
protected:
    using Feature = AtmosphericFogRenderFeature;

    // The camera stands away from the origin and is turned about two axes, so an identity matrix
    // or a missing inversion can't pass for its inverse view.
    FogPassTest() {
        GameObject& go = Create("Main Camera");
        go.transform().SetPositionAndRotation({1, 5, -20}, Quat::Euler(12, 30, 0));
        camera = &go.AddComponent<Camera>();
        target = std::make_shared<RenderTexture>(64, 96);
    }

    // One camera's drawing as the renderer does it; returns the queued passes.
    std::vector<RenderPass*> DrawCamera(RenderPipeline& pipeline, RecordingContext& cmd,
                                        CameraType type = CameraType::Game) {
        return DrawCamera(pipeline, cmd, *camera, type, nullptr, nullptr);
    }
    // stackedOn is the camera below the drawn one and stackedNext the one above; null means there
    // is none. The queue lasts for this call alone, but the returned pass pointers stay good
    // because the feature owns the passes.
    std::vector<RenderPass*> DrawCamera(RenderPipeline& pipeline, RecordingContext& cmd, Camera& cam,
                                        CameraType type, Camera* stackedOn, Camera* stackedNext) {
        PassQueue queue(target);
        RenderingData data{&cam, type, target->Descriptor(), target, stackedOn, stackedNext};
        // The steps build on each other: the features fill the queue, the passes are configured,
        // then run over the range of events, and are cleaned up at the end.
        pipeline.CollectPasses(queue, data);
        RenderPipeline::ConfigurePasses(queue, cmd, data);
        RenderPipeline::RunPasses(queue, cmd, data, static_cast<RenderPassEvent>(0),
                                  RenderPassEvent::AfterRendering);
        RenderPipeline::CleanupPasses(queue, cmd);
        return queue.Passes();
    }

    Camera* camera = nullptr;
    std::shared_ptr<RenderTexture> target;
};

TEST_F(FogPassTest, EverySettingAndTheInverseViewReachTheMaterialAndTheSceneGoesThroughIt) {
    auto fog = std::make_shared<Feature>();
    Feature::Settings& s = *fog->settings;
    // The values are assigned by position, so a field added or moved in Settings shifts those
    // behind it. The numbers all differ, which makes two swapped fields show up below.
    s = {{0.1f, 0.2f, 0.3f, 0.9f},
         {0.9f, 0.8f, 0.7f, 1},
         0.02f,
         1.5f,
         0.7f,
         true,
         2,
         25,
         0.75f,
         12,
         0.4f,
         0.6f,
         8};
    RenderPipeline pipeline;
    pipeline.AddFeature(fog);
    RecordingContext cmd;
    auto passes = DrawCamera(pipeline, cmd);

    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0], fog->m_ScriptablePass.get());
    EXPECT_EQ(passes[0]->renderPassEvent, RenderPassEvent::AfterRenderingTransparents);
    const auto& pass = *fog->m_ScriptablePass;
    ASSERT_NE(pass.material, nullptr) << "the fog shader is in assets/shaders";
    const Material& m = *pass.material;
    EXPECT_EQ(m.GetMatrix("_InverseView"), camera->cameraToWorldMatrix());
    EXPECT_EQ(m.GetColor("_Color"), s.color);
    EXPECT_EQ(m.GetColor("_SunColor"), s.sunColor);
    struct Float {
        const char* property;
        float expected;
    };
    // Compared exactly, because the settings are handed on without arithmetic. The names are
    // matched as text, so their spelling has to stay in step with the pass.
    for (const Float& f :
         {Float{"_FogDensity", 0.02f}, Float{"_FogDensityPower", 1.5f}, Float{"_SkyAlpha", 0.7f},
          Float{"_FogHeightStart", 2}, Float{"_FogHeightEnd", 25}, Float{"_FogHeightPower", 0.75f},
          Float{"_ExtraFogHeightEnd", 12}, Float{"_ExtraFogHeightPower", 0.4f},
          Float{"_DirectionalIntesity", 0.6f}, Float{"_DirectionalPower", 8}})
        EXPECT_EQ(m.GetFloat(f.property), f.expected) << f.property;
    // The switch is a bool in the settings but must be stored as an integer. The raw value is
    // looked up because GetInt alone would not show its type.
    const MaterialValue* heightFog = m.Lookup(Shader::PropertyToID("_UseHeightFog"));
    ASSERT_NE(heightFog, nullptr);
    EXPECT_EQ(TypeOfValue(*heightFog), ShaderPropertyType::Int);
    EXPECT_EQ(m.GetInt("_UseHeightFog"), 1);

    // The camera's colour target is drawn through the fog into a temporary texture and copied back.
    EXPECT_EQ(cmd.temporaries, 1);
    ASSERT_EQ(cmd.blits.size(), 2u);
    EXPECT_EQ(cmd.blits[0].source, target);
    EXPECT_EQ(cmd.blits[0].destination, pass.tempTexture);
    EXPECT_EQ(cmd.blits[0].material, pass.material.get());
    EXPECT_EQ(cmd.blits[1].source, pass.tempTexture);
    EXPECT_EQ(cmd.blits[1].destination, target);
    // No material means a plain copy: the fog has been applied by the first blit and must not be
    // applied twice.
    EXPECT_EQ(cmd.blits[1].material, nullptr);
    EXPECT_EQ(pass.tempTexture->Descriptor(), target->Descriptor());
}

TEST_F(FogPassTest, EditsOfTheSettingsAndTheCameraTakeEffectInTheNextFrame) {
    auto fog = std::make_shared<Feature>();
    RenderPipeline pipeline;
    pipeline.AddFeature(fog);
    RecordingContext cmd;
    // The first draw fills the material with the defaults. The second has to overwrite them, which
    // shows that the settings are read for each camera drawn and not once at creation.
    DrawCamera(pipeline, cmd);
    EXPECT_EQ(fog->m_ScriptablePass->material->GetInt("_UseHeightFog"), 0);
    EXPECT_EQ(fog->m_ScriptablePass->material->GetFloat("_FogDensity"), 0.01f);
    fog->settings->useHeightFog = true;
    fog->settings->fogDensity = 0.05f;
    camera->transform().SetPosition({0, 40, 0});
    DrawCamera(pipeline, cmd);
    EXPECT_EQ(fog->m_ScriptablePass->material->GetInt("_UseHeightFog"), 1);
    EXPECT_EQ(fog->m_ScriptablePass->material->GetFloat("_FogDensity"), 0.05f);
    EXPECT_EQ(fog->m_ScriptablePass->material->GetMatrix("_InverseView"), camera->cameraToWorldMatrix());
}

TEST_F(FogPassTest, OnlyGameAndSceneViewCamerasGetFog) {
    struct Case {
        CameraType type;
        size_t blits;
    };
    auto fog = std::make_shared<Feature>();
    RenderPipeline pipeline;
    pipeline.AddFeature(fog);
    for (const Case& c : {Case{CameraType::Game, 2}, Case{CameraType::SceneView, 2},
                          Case{CameraType::Preview, 0}, Case{CameraType::Reflection, 0}}) {
        // A new context for each case starts the count at zero, while the feature and pipeline are
        // reused, so one camera type must not affect the next.
        RecordingContext cmd;
        // The pass is queued even for previews and reflections; the camera type decides later
        // whether it draws.
        EXPECT_EQ(DrawCamera(pipeline, cmd, c.type).size(), 1u) << "queued for every camera";
        EXPECT_EQ(cmd.blits.size(), c.blits) << "camera type " << static_cast<int>(c.type);
    }
}

TEST_F(FogPassTest, TheFogOfAStackedCameraIsDrawnByThePassOfTheCameraBelowItWhereItSeesNoSun) {
    // Without a light the sun is straight up: looking down, the stacked camera sees none of it.
    GameObject& go = Create("Hint Camera");
    Camera& hint = go.AddComponent<Camera>();
    hint.clearFlags = CameraClearFlags::Depth;
    hint.fieldOfView = 40;
    auto fog = std::make_shared<Feature>();
    RenderPipeline pipeline;
    pipeline.AddFeature(fog);
    const auto& pass = *fog->m_ScriptablePass;
    ASSERT_NE(pass.hazeMaterial, nullptr);

    struct Case {
        CameraType below, above;
        float pitch;               // of the stacked camera; its view spans 20 degrees up and down
        float directionalIntesity; // of the fog
        bool folded;               // the lower camera's pass draws the stacked camera's fog too
        size_t aboveBlits;         // by the stacked camera's own pass
    };
    // The lower pass takes over the upper fog when both cameras are of a fogged type and the upper
    // one sees no sunlight in it. At pitch 25 the top of the 40 degree view is 5 degrees below the
    // horizon, so it folds; at pitch 15 it is 5 degrees above, so the camera draws its own two
    // blits. At -30 it looks up, but with a directional intensity of 0 there is no sun to see.
    for (const Case& c : {Case{CameraType::Game, CameraType::Game, 25, 1, true, 0},
                          Case{CameraType::Game, CameraType::SceneView, 25, 1, true, 0},
                          Case{CameraType::Game, CameraType::Preview, 25, 1, false, 0},
                          Case{CameraType::Preview, CameraType::Game, 25, 1, false, 2},
                          Case{CameraType::Game, CameraType::Game, 15, 1, false, 2},
                          Case{CameraType::Game, CameraType::Game, -30, 0, true, 0}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.below)) + " " +
                     std::to_string(static_cast<int>(c.above)) + " " + std::to_string(c.pitch));
        go.transform().SetPositionAndRotation({0, -500, 0}, Quat::Euler(c.pitch, 90, 0));
        fog->settings->directionalIntesity = c.directionalIntesity;
        // RenderingData carries a type for the drawn camera alone. What the lower pass learns of
        // the one above comes from the Camera object, so the type has to be set there too.
        camera->cameraType = c.below;
        hint.cameraType = c.above;
        RecordingContext below, above;
        ASSERT_EQ(DrawCamera(pipeline, below, *camera, c.below, nullptr, &hint).size(), 1u);
        // A preview camera below draws no fog, so there is no blit to inspect.
        if (c.below == CameraType::Game) {
            ASSERT_EQ(below.blits.size(), 2u);
            const Material* used = below.blits[0].material;
            // The folded case uses a second material, which must receive the same view matrix and
            // settings as the ordinary one.
            EXPECT_EQ(used, c.folded ? pass.hazeMaterial.get() : pass.material.get());
            EXPECT_EQ(used->GetMatrix("_InverseView"), camera->cameraToWorldMatrix());
            EXPECT_EQ(used->GetFloat("_SkyAlpha"), fog->settings->skyAlpha);
        }
        // A folded camera queues no pass at all, unlike the preview above, which queues one that
        // draws nothing.
        EXPECT_EQ(DrawCamera(pipeline, above, hint, c.above, camera, nullptr).size(), c.folded ? 0u : 1u)
            << "no pass where the one below drew the fog";
        EXPECT_EQ(above.blits.size(), c.aboveBlits);
    }

    // A camera said to be stacked on one whose pass did not draw its fog (the lower camera drew none, or
    // another camera came between) gets its own.
    go.transform().SetPositionAndRotation({0, -500, 0}, Quat::Euler(25, 90, 0));
    camera->cameraType = hint.cameraType = CameraType::Game;
    RecordingContext cmd;
    DrawCamera(pipeline, cmd, *camera, CameraType::Game, nullptr, &hint);
    // Drawing the lower camera again without a successor has to cancel what the first draw noted
    // about the hint camera.
    DrawCamera(pipeline, cmd, *camera, CameraType::Game, nullptr, nullptr);
    EXPECT_EQ(DrawCamera(pipeline, cmd, hint, CameraType::Game, camera, nullptr).size(), 1u);
    // Two blits for each of the three draws; numbers 4 and 5 are the hint camera's own, made with
    // the ordinary material.
    ASSERT_EQ(cmd.blits.size(), 6u);
    EXPECT_EQ(cmd.blits[4].material, pass.material.get());
}

TEST_F(FogPassTest, WithoutTheShaderThePassIsStillQueuedEveryFrameAndDrawsNothing) {
    auto fog = std::make_shared<Feature>();
    // Set before AddFeature, because the shader is looked up there: the message is already logged
    // when that call returns.
    fog->shaderName = "Hidden/NoSuchFog";
    RenderPipeline pipeline;
    pipeline.AddFeature(fog);
    EXPECT_TRUE(Logged("AtmosphericFogRenderFeature: no shader named \"Hidden/NoSuchFog\", the fog is off"));
    for (int frame = 0; frame < 3; ++frame) {
        RecordingContext cmd;
        EXPECT_EQ(DrawCamera(pipeline, cmd).size(), 1u) << "frame " << frame;
        EXPECT_TRUE(cmd.blits.empty());
    }
    EXPECT_EQ(fog->m_ScriptablePass->material, nullptr);
}

TEST_F(FogPassTest, TheFogAssetLoadsItsSettingsAndRefusesUnknownFields) {
    auto game = AssetStore::Get().Load<Feature>("effects/AtmosphericFog.json");
    ASSERT_NE(game, nullptr);
    // The shipped asset is checked loosely, for some density and for height fog, so its look can
    // be tuned without touching this test.
    EXPECT_GT(game->settings->fogDensity, 0);
    EXPECT_TRUE(game->settings->useHeightFog);

    // Puts the JSON into the store under a path of its own, so the loader is exercised without a
    // file on disk.
    AssetStore::Get().AddVirtualFile(
        "effects/TestFog.json",
        nlohmann::json::parse(R"({"settings": {"fogDensity": 0.3, "useHeightFog": true}})"));
    auto loaded = AssetStore::Get().Load<Feature>("effects/TestFog.json");
    EXPECT_EQ(loaded->settings->fogDensity, 0.3f);
    EXPECT_TRUE(loaded->settings->useHeightFog);
    EXPECT_EQ(loaded->settings->fogHeightEnd, 30) << "absent fields keep their defaults";

    AssetStore::Get().AddVirtualFile("effects/BadFog.json",
                                     nlohmann::json::parse(R"({"settings": {"fogDensty": 0.3}})"));
    // Written as try and catch because the message matters as well as the throw: it must name the
    // misspelt field, so that the author of an asset can find it.
    try {
        AssetStore::Get().Load<Feature>("effects/BadFog.json");
        FAIL() << "an unknown field loads";
    } catch (const SceneLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("fogDensty"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace ec::test
