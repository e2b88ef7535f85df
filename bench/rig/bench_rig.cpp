// Costs of skinned characters:
//   - importing the generated humanoid (characters/Humanoid.glb: 25 bones, about a thousand vertices, three
//     clips) into a template, file read included;
//   - skinning a 5,000-vertex mesh of 40 bones (four weights a vertex) on the CPU, once per drawn frame;
//   - QAnimator following 30 bones with a distance-based weight, once per physics step.

#include "AnimationTypes.h"
#include "AssetStore.h"
#include "BenchAssets.h"
#include "Engine.h"
#include "GltfImporter.h"
#include "Log.h"
#include "Mesh.h"
#include "RenderTypes.h"
#include "SkinnedMeshRenderer.h"
#include "tools/rig/QAnimator.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

using namespace ec;

namespace {

void BM_ImportHumanoidGlb(benchmark::State& state) {
    Engine engine;
    AssetStore& store = AssetStore::Install(engine, AssetsDir());
    RegisterRenderTypes();
    for (auto _ : state) {
        ImportedFile file = ImportGltf(store, "characters/Humanoid.glb");
        benchmark::DoNotOptimize(file.root.get());
    }
}
BENCHMARK(BM_ImportHumanoidGlb)->Unit(benchmark::kMillisecond);

// A chain of 40 bones, one unit apart, each bent a little; 5,000 vertices along it, each on four
// neighbouring bones.
void BM_SkinMesh5000Vertices40Bones(benchmark::State& state) {
    Engine engine;
    engine.NewScene("Bench");
    RegisterRenderTypes();
    constexpr int kBones = 40, kVertices = 5000;
    GameObject& body = engine.ActiveScene().CreateObject("Body");
    auto& smr = body.AddComponent<SkinnedMeshRenderer>();
    Transform* parent = &body.transform();
    std::vector<Matrix4x4> bindposes;
    for (int b = 0; b < kBones; ++b) {
        GameObject& bone =
            engine.ActiveScene().CreateObject("Bone" + std::to_string(b), &parent->gameObject());
        bone.transform().SetLocalPosition({0, b == 0 ? 0.0f : 1.0f, 0});
        smr.bones.emplace_back(&bone.transform());
        bindposes.push_back(glm::inverse(bone.transform().LocalToWorldMatrix()));
        parent = &bone.transform();
    }
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> vertices(kVertices), normals(kVertices, Vector3(1, 0, 0));
    std::vector<BoneWeight> weights(kVertices);
    std::vector<uint32_t> triangles;
    for (int i = 0; i < kVertices; ++i) {
        float y = (kBones - 1) * float(i) / kVertices;
        vertices[i] = {std::cos(i * 0.7f) * 0.2f, y, std::sin(i * 0.7f) * 0.2f};
        int b = static_cast<int>(y);
        for (int k = 0; k < 4; ++k) {
            weights[i].boneIndex[k] = std::min(b + k, kBones - 1);
            weights[i].weight[k] = 0.25f;
        }
        if (i >= 2)
            triangles.insert(triangles.end(), {uint32_t(i - 2), uint32_t(i - 1), uint32_t(i)});
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetBoneWeights(std::move(weights));
    mesh->SetBindposes(std::move(bindposes));
    smr.sharedMesh = mesh;
    for (auto& bone : smr.bones)
        bone->SetLocalRotation(Quat::Euler(3, 0, 2));
    Mesh out;
    for (auto _ : state) {
        smr.BakeMesh(out);
        benchmark::DoNotOptimize(out.vertices().data());
    }
}
BENCHMARK(BM_SkinMesh5000Vertices40Bones)->Unit(benchmark::kMicrosecond);

// Reaches the per-physics-step hook from outside.
struct Step : QAnimator {
    static void Run(QAnimator& q) { (q.*(&Step::FixedUpdate))(); }
};

void BM_QAnimatorFollow30Bones(benchmark::State& state) {
    Engine engine;
    engine.NewScene("Bench");
    Log::ClearSinks();
    auto chain = [&](const char* name) -> GameObject& {
        GameObject& root = engine.ActiveScene().CreateObject(name);
        GameObject* parent = &root;
        for (int b = 0; b < 30; ++b) {
            parent = &engine.ActiveScene().CreateObject("Bone" + std::to_string(b), parent);
            parent->transform().SetLocalPosition({0, 0.1f, 0});
        }
        return root;
    };
    GameObject& invisible = chain("Anim");
    GameObject& visible = chain("Body");
    auto& q = engine.ActiveScene().CreateObject("Follower").AddComponent<QAnimator>();
    q.invisibleRoot = &invisible.transform();
    q.visibleRoot = &visible.transform();
    q.isUseWeight = true;
    q.isUseWeightDistanceBased = true;
    q.weightCurve = AnimationCurve({{0, 1, 0, 0}, {0.1f, 1, 0, 0}, {0.25f, 0.02f, 0, 0}, {1, 0, 0, 0}});
    q.Init();
    if (q.controllableBones.size() != 30)
        state.SkipWithError("the chains did not pair");
    float t = 0;
    for (auto _ : state) {
        // The animated chain moves a little every step, as an animation would.
        t += 0.02f;
        invisible.transform().SetLocalRotation(Quat::Euler(0, t * 30, 0));
        Step::Run(q);
    }
}
BENCHMARK(BM_QAnimatorFollow30Bones)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
