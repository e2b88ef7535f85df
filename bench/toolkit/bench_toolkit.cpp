// Costs of the runtime toolkit: a pooled Get + Pool against Instantiate + Destroy of the same 50-object
// template, bare and with a renderer on every object (the pool is meant to be at least 10 times cheaper per
// cycle; the engine's activation of the tree is most of its cost), the move system advancing 1,000 open
// requests in one frame (meant to stay under 100 µs), and building the route table of square grids of
// waypoints, whose cost grows with the cube of the points and more (one search per ordered pair).

#include "AssetStore.h"
#include "Engine.h"
#include "Log.h"
#include "RenderTypes.h"
#include "toolkit/IndependedMoveSystem.h"
#include "toolkit/PoolModule.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/WayPoint.h"
#include "toolkit/WayPointSystem.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

using namespace ec;

namespace {

struct World {
    Engine engine;
    World() {
        Log::ClearSinks(); // the route table writes a line per pair
        engine.SetFixedFrameTime(1.0f / 60.0f);
        AssetStore::Install(engine, ".");
        static bool registered = [] {
            RegisterRenderTypes();
            RegisterToolkitTypes();
            return true;
        }();
        (void)registered;
        engine.NewScene("Bench");
    }
};

// A template of 50 objects (a root and 49 children); with renderers, each has a cube mesh and its renderer.
GameObject& FiftyObjectTemplate(bool withRenderers) {
    nlohmann::json mesh = nlohmann::json::array();
    if (withRenderers)
        mesh = {{{"component", "MeshFilter"}, {"mesh", {{"builtin", "Cube"}}}},
                {{"component", "MeshRenderer"}}};
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < 49; ++i)
        children.push_back(
            {{"name", fmt::format("Part{}", i)}, {"position", {i * 0.1, 0, 0}}, {"components", mesh}});
    return AssetStore::Get().LoadTemplateFrom(
        {{"name", "Crate"}, {"components", mesh}, {"children", children}}, "Crate.json");
}

void BM_PoolGetAndPool50(benchmark::State& state) {
    World w;
    GameObject& tpl = FiftyObjectTemplate(state.range(0) != 0);
    PoolModule::RegisterPrefab(&tpl);
    PoolModule::Pool(PoolModule::Get("Crate"));
    for (auto _ : state) {
        GameObject* copy = PoolModule::Get("Crate");
        PoolModule::Pool(copy);
        benchmark::DoNotOptimize(copy);
        w.engine.Frame(0);
    }
}
BENCHMARK(BM_PoolGetAndPool50)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy50(benchmark::State& state) {
    World w;
    GameObject& tpl = FiftyObjectTemplate(state.range(0) != 0);
    for (auto _ : state) {
        GameObject& copy = Instantiate(tpl, tpl.transform().Position(), tpl.transform().Rotation());
        benchmark::DoNotOptimize(&copy);
        Destroy(copy);
        w.engine.Frame(0);
    }
}
BENCHMARK(BM_InstantiateAndDestroy50)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Both cycles timed side by side in one run, so that the ratio is taken under the same machine load; each
// is timed over a batch, so the clock's own cost does not count.
void BM_PoolAdvantage(benchmark::State& state) {
    World w;
    GameObject& tpl = FiftyObjectTemplate(state.range(0) != 0);
    PoolModule::RegisterPrefab(&tpl);
    PoolModule::Pool(PoolModule::Get("Crate"));
    using Clock = std::chrono::steady_clock;
    constexpr int kPooled = 64, kInstantiated = 8;
    double pooled = 0, instantiated = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kPooled; ++i) {
            PoolModule::Pool(PoolModule::Get("Crate"));
            w.engine.Frame(0);
        }
        auto t1 = Clock::now();
        for (int i = 0; i < kInstantiated; ++i) {
            Destroy(Instantiate(tpl, tpl.transform().Position(), tpl.transform().Rotation()));
            w.engine.Frame(0);
        }
        auto t2 = Clock::now();
        pooled += std::chrono::duration<double>(t1 - t0).count() / kPooled;
        instantiated += std::chrono::duration<double>(t2 - t1).count() / kInstantiated;
    }
    double ratio = instantiated / pooled;
    state.counters["instantiate_per_pool"] = ratio;
    if (ratio < 10)
        state.SkipWithError(
            fmt::format("the pool is only {:.1f}x cheaper than Instantiate + Destroy", ratio).c_str());
}
BENCHMARK(BM_PoolAdvantage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 1,000 open requests of the six kinds in turn, none of which ends during the run; every one with easing or
// turning where it has them.
void BM_MoveSystem1000Requests(benchmark::State& state) {
    World w;
    Scene& scene = w.engine.ActiveScene();
    auto& moves = scene.CreateObject("Moves").AddComponent<IndependedMoveSystem>();
    Transform& far = scene.CreateObject("Far").transform();
    far.SetPosition({1e6f, 0, 0});
    const std::vector<Vector3> polyline{{0, 0, 0}, {1e5f, 0, 0}, {1e5f, 0, 1e5f}};
    for (int i = 0; i < 1000; ++i) {
        Transform& t = scene.CreateObject(fmt::format("Target{}", i)).transform();
        switch (i % 6) {
        case 0:
            moves.Move(&t, {1e6f, 0, 0}, 1e6f, true, [] {});
            break;
        case 1:
            moves.Rotate(&t, Quat::Euler(0, 179, 0), 1e6f, true, [] {});
            break;
        case 2:
            moves.GoPath(&t, {&far}, 1, 5, false, true, [] {});
            break;
        case 3:
            moves.DoRepeativeMove(&t, polyline, 1e6f, {2e6f, 2e6f}, true, true, 5);
            break;
        case 4:
            moves.MoveLocal(&t, {0, 1e6f, 0}, 1e6f, true, [] {});
            break;
        default:
            moves.LocalRotate(&t, Quat::Euler(179, 0, 0), 1e6f, true, [] {});
        }
    }
    w.engine.Frame(0);
    for (auto _ : state)
        w.engine.Frame(0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MoveSystem1000Requests)->Unit(benchmark::kMicrosecond);

// A side x side grid of waypoints 1 apart, linked to their right and upper neighbours.
void BM_BuildRouteTable(benchmark::State& state) {
    World w;
    Scene& scene = w.engine.ActiveScene();
    auto& graph = scene.CreateObject("Graph").AddComponent<WayPointSystem>();
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(state.range(0)))));
    std::vector<WayPoint*> points;
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            GameObject& go = scene.CreateObject(fmt::format("P{}_{}", x, z));
            go.transform().SetPosition({static_cast<float>(x), 0, static_cast<float>(z)});
            points.push_back(&go.AddComponent<WayPoint>());
        }
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            WayPoint* p = points[static_cast<size_t>(z * side + x)];
            if (x + 1 < side)
                graph.AddLink(p, points[static_cast<size_t>(z * side + x + 1)]);
            if (z + 1 < side)
                graph.AddLink(p, points[static_cast<size_t>((z + 1) * side + x)]);
        }
    for (auto _ : state)
        graph.BuildPath();
    state.counters["points"] = static_cast<double>(points.size());
    state.counters["per_pair"] = benchmark::Counter(
        static_cast<double>(points.size() * points.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildRouteTable)->Arg(25)->Arg(100)->Arg(196)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
