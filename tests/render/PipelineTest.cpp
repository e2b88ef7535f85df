/*
 * Checks the decisions made before anything is drawn, so no graphics context is needed: the order
 * in which passes run, how renderers are grouped and culled, and how interface quads become
 * commands. The pass test replaces the command context with one that writes to a string log, and
 * its passes write to the same log, so one comparison covers the whole order of calls. The other
 * tests build a draw plan, a quad list or an interface frame and inspect the result directly.
 */
#include "Camera.h"
#include "DrawPlan.h"
#include "Material.h"
#include "MeshRenderer.h"
#include "RenderPipeline.h"
#include "RenderTypes.h"
#include "SceneTest.h"
#include "Texture2D.h"
#include "UiDrawList.h"
#include "UiFrame.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

// Records what passes ask for instead of drawing.
class RecordingContext : public CommandContext {
public:
    std::vector<std::string> log;
    // The log tells a blit through a material from a plain copy; the textures and the pass index
    // are not recorded.
    void Blit(const std::shared_ptr<Texture>&, const std::shared_ptr<RenderTexture>&, const Material* m,
              int) override {
        log.push_back(m ? "blit " + m->name : "copy");
    }
    // Returns a real texture object of the requested size, so a pass can go on using the result as
    // it would in a drawn frame.
    std::shared_ptr<RenderTexture> GetTemporaryRT(const RenderTextureDescriptor& d) override {
        log.push_back("temp " + std::to_string(d.width) + "x" + std::to_string(d.height));
        return std::make_shared<RenderTexture>(d);
    }
};

// Holds the log by reference, so the vector must outlive the pass. The same goes for the feature
// below, which shares that vector.
class NamedPass : public RenderPass {
public:
    NamedPass(std::string n, RenderPassEvent e, std::vector<std::string>& l) : name(std::move(n)), log(l) {
        renderPassEvent = e;
    }
    void Configure(CommandContext&, const RenderTextureDescriptor&) override {
        log.push_back("configure " + name);
    }
    void Execute(CommandContext&, const RenderingData&) override { log.push_back("execute " + name); }
    void FrameCleanup(CommandContext&) override { log.push_back("cleanup " + name); }
    std::string name;
    std::vector<std::string>& log;
};

// Enqueues the late pass before the early one, so that sorting by event gives a different order
// from the queue's own and the two can be told apart. The passes are members because they must
// still exist when the queue runs, after AddRenderPasses has returned.
class TwoPassFeature : public RenderFeature {
public:
    explicit TwoPassFeature(std::vector<std::string>& l)
        : late("late", RenderPassEvent::AfterRenderingTransparents, l),
          early("early", RenderPassEvent::AfterRenderingOpaques, l), log(l) {}
    void Create() override { log.push_back("create"); }
    void AddRenderPasses(PassQueue& q, const RenderingData&) override {
        q.EnqueuePass(late);
        q.EnqueuePass(early);
    }
    NamedPass late, early;
    std::vector<std::string>& log;
};

// Added after the working feature, to show that an exception in one feature does not discard the
// passes another has already queued.
class Throwing : public RenderFeature {
public:
    void Create() override {}
    void AddRenderPasses(PassQueue&, const RenderingData&) override {
        throw std::runtime_error("broken feature");
    }
};

class PipelineTest : public SceneTest {
protected:
    PipelineTest() { RegisterRenderTypes(); }
};

TEST_F(PipelineTest, PassesRunConfiguredThenByEventThenCleanedUp) {
    // Announced before CollectPasses runs, because that is where the exception is caught and
    // logged.
    ExpectError("Exception in RenderFeature.AddRenderPasses: broken feature");
    std::vector<std::string> log;
    RenderPipeline pipeline;
    pipeline.AddFeature(std::make_shared<TwoPassFeature>(log));
    pipeline.AddFeature(std::make_shared<Throwing>());
    auto target = std::make_shared<RenderTexture>(8, 8);
    PassQueue queue(target);
    RenderingData data;
    data.cameraTargetDescriptor = target->Descriptor();
    pipeline.CollectPasses(queue, data);
    bool logged = false;
    for (const auto& t : Texts())
        logged = logged || t.find("broken feature") != std::string::npos;
    EXPECT_TRUE(logged) << "a failing feature is logged and skipped";
    EXPECT_EQ(queue.cameraColorTarget(), target);
    RecordingContext cmd;
    RenderPipeline::ConfigurePasses(queue, cmd, data);
    // The opaque pass falls in this range and the transparent one in the next, so each runs once.
    RenderPipeline::RunPasses(queue, cmd, data, RenderPassEvent::BeforeRenderingOpaques,
                              RenderPassEvent::BeforeRenderingTransparents);
    RenderPipeline::RunPasses(queue, cmd, data, RenderPassEvent::BeforeRenderingTransparents,
                              RenderPassEvent::AfterRendering);
    RenderPipeline::CleanupPasses(queue, cmd);
    // Only execution follows the events: configuring and cleaning up keep the order of enqueuing,
    // late first.
    EXPECT_EQ(log, (std::vector<std::string>{"create", "configure late", "configure early", "execute early",
                                             "execute late", "cleanup late", "cleanup early"}));
}

TEST_F(PipelineTest, DrawPlanBatchesByMaterialAndMeshAndCullsByMaskAndView) {
    GameObject& camGo = Create("Camera");
    camGo.transform().SetPosition({0, 0, -40});
    auto& cam = camGo.AddComponent<Camera>();
    // The first two share a shader but are separate objects, so they must not be merged: batches
    // go by material, not by shader.
    std::shared_ptr<Material> mats[3] = {std::make_shared<Material>("Edgecart/Lit"),
                                         std::make_shared<Material>("Edgecart/Lit"),
                                         std::make_shared<Material>("Edgecart/Unlit")};
    // The remainders by 2 and by 3 pair up into six combinations of mesh and material, 50 objects
    // each. The grid spans x from -10 to 9 and y from -7 to 7, in view of the camera 40 units
    // away.
    for (int i = 0; i < 300; ++i) {
        GameObject& go = CreatePrimitive(i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere);
        go.transform().SetPosition({(i % 20) - 10.0f, (i / 20) - 7.0f, 0});
        go.GetComponent<MeshRenderer>()->sharedMaterial = mats[i % 3];
    }
    GameObject& behind = CreatePrimitive(PrimitiveType::Cube);
    behind.transform().SetPosition({0, 0, -60});
    GameObject& hidden = CreatePrimitive(PrimitiveType::Cube);
    // This cube sits at the origin, in full view, so only its layer keeps it out. It is missing
    // from both counts: culled covers the view test and not the mask.
    hidden.SetLayer(5);
    cam.cullingMask = ~(1u << 5);

    DrawPlan plan;
    plan.Build(cam);
    EXPECT_EQ(plan.drawn, 300);
    EXPECT_EQ(plan.culled, 1) << "the cube behind the camera";
    EXPECT_EQ(plan.opaque.size(), 6u) << "3 materials x 2 meshes";
    size_t instances = 0;
    for (const MeshBatch& b : plan.opaque)
        instances += b.instances.size();
    EXPECT_EQ(instances, 300u);
    EXPECT_TRUE(plan.transparent.empty());
}

TEST_F(PipelineTest, TransparentItemsSortBackToFront) {
    GameObject& camGo = Create("Camera");
    auto& cam = camGo.AddComponent<Camera>();
    auto glass = std::make_shared<Material>("Edgecart/LitTransparent");
    std::vector<MeshRenderer*> rs;
    // Neither the creation order 5, 20, 10 nor its reverse is the expected 20, 10, 5, so only a
    // real sort by distance passes.
    for (float z : {5.0f, 20.0f, 10.0f}) {
        GameObject& go = CreatePrimitive(PrimitiveType::Cube);
        go.transform().SetPosition({0, 0, z});
        rs.push_back(go.GetComponent<MeshRenderer>());
        rs.back()->sharedMaterial = glass;
    }
    DrawPlan plan;
    plan.Build(cam);
    // Mesh and material are the same for the three cubes, yet they stay separate items, since
    // merging them would lose the order.
    ASSERT_EQ(plan.transparent.size(), 3u);
    EXPECT_EQ(plan.transparent[0].renderers[0], rs[1]);
    EXPECT_EQ(plan.transparent[1].renderers[0], rs[2]);
    EXPECT_EQ(plan.transparent[2].renderers[0], rs[0]);
}

TEST(UiDrawListTest, QuadsWithTheSameStateShareACommand) {
    UiDrawList list;
    auto atlas = std::make_shared<Texture2D>(8, 8);
    UiDrawState text{atlas};
    UiDrawState masked{atlas};
    masked.stencil = {CompareFunction::Equal, 1};
    std::array<Vector3, 4> q{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(1, 0, 0)};
    list.AddQuad(text, q, {0, 0, 1, 1}, {255, 255, 255, 255});
    list.AddQuad(text, q, {0, 0, 1, 1}, {255, 0, 0, 255});
    list.AddQuad(masked, q, {0, 0, 1, 1}, {255, 255, 255, 255});
    list.AddQuad(text, q, {0, 0, 1, 1}, {255, 255, 255, 255});
    // Forces a new command although the state does not change. The five quads thus give four
    // commands: two merged, one masked, one after it, and one after the break.
    list.Break();
    list.AddQuad(text, q, {0, 0, 1, 1}, {255, 255, 255, 255});
    ASSERT_EQ(list.Commands().size(), 4u);
    EXPECT_EQ(list.Commands()[0].indexCount, 12u);
    EXPECT_EQ(list.Commands()[1].firstIndex, 12u);
    EXPECT_EQ(list.Vertices().size(), 20u);
    // Each quad adds four vertices, so index 5 is the second corner of the second quad, the red
    // one.
    EXPECT_EQ(list.Vertices()[5].color, Color32(255, 0, 0, 255));
    EXPECT_EQ(list.Vertices()[1].uv, Vector2(0, 1)) << "top left corner";
}

TEST_F(PipelineTest, UiSourcesFillAFrameInSortingOrder) {
    GameObject& camGo = Create("Camera");
    auto& cam = camGo.AddComponent<Camera>();
    UiDrawList a, b, c;
    // The source runs inside CollectAll, and the frame keeps pointers to the lists, so a, b and c
    // must outlive the frame.
    int id = UiFrame::AddSource([&](UiFrame& f) {
        f.AddOverlay(a, 5);
        f.AddOverlay(b, -1);
        f.AddForCamera(cam, c, 0);
    });
    UiFrame frame;
    UiFrame::CollectAll(frame);
    // Sources are registered globally. Leaving this one in place would let a later collection call
    // a lambda whose captured locals are gone.
    UiFrame::RemoveSource(id);
    auto overlays = frame.Overlays();
    ASSERT_EQ(overlays.size(), 2u);
    // The list with order -1 was added second but comes first: overlays are sorted upwards by
    // their order.
    EXPECT_EQ(overlays[0]->list, &b);
    EXPECT_EQ(frame.ForCamera(cam).size(), 1u);
    UiFrame empty;
    UiFrame::CollectAll(empty);
    EXPECT_TRUE(empty.All().empty()) << "removed sources add nothing";
}

} // namespace
} // namespace ec::test
