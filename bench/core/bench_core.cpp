// Costs of the engine core: hook dispatch, an empty frame, cloning, handles, routines, scene loading,
// component look-ups by type, reading data files.

#include "AssetStore.h"
#include "Engine.h"
#include "JsonText.h"
#include "Log.h"
#include "Routine.h"
#include "TypeBuilder.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace ec;

namespace {

// A component with about the least work an Update can do, so that timings show the engine's
// overhead rather than the body. It also carries a number and a reference for the loading and
// cloning benchmarks to fill in.
class Ticker : public Behaviour {
    EC_COMPONENT(Ticker, Behaviour)
public:
    int ticks = 0;
    float speed = 1;
    Ref<Transform> target;
    // The names given here are the keys used in the JSON built below ("speed", "target"), so
    // renaming one means changing both places.
    template <class V>
    void Reflect(V& v) {
        v.Field("ticks", ticks);
        v.Field("speed", speed);
        v.Field("target", target);
    }

protected:
    void Update() override { ++ticks; }
};

// Overrides no hook at all. It stands for objects that are present but idle, and fills up the
// component list in the look-up benchmark.
class Still : public Behaviour {
    EC_COMPONENT(Still, Behaviour)
};

// An engine with an empty scene for one benchmark. Both component types are registered before any
// description names them as text. The asset root is just the working directory, because the scenes
// and templates here are built in memory.
struct World {
    Engine engine;
    World() {
        Log::ClearSinks();
        engine.SetFixedFrameTime(1.0f / 60.0f);
        AssetStore::Install(engine, ".");
        TypeRegistry::Register<Ticker>();
        TypeRegistry::Register<Still>();
        engine.NewScene("Bench");
    }
};

void BM_DispatchPerBehaviour(benchmark::State& state) {
    World w;
    const int n = 10000;
    for (int i = 0; i < n; ++i)
        w.engine.ActiveScene().CreateObject("T").AddComponent<Ticker>();
    w.engine.Frame(0); // run the Start hooks
    // The update step is called directly, which leaves the rest of the engine's frame out of the
    // figure.
    for (auto _ : state)
        w.engine.GetLifecycle().RunUpdate();
    state.SetItemsProcessed(state.iterations() * n);
    // The rate flag divides the total number of updates by the elapsed time and the invert flag
    // turns that round into seconds per update. For example, 1000 iterations over 10000 behaviours
    // in 0.05 s give 2e8 per second, inverted 5e-9, which the console prints as 5n.
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DispatchPerBehaviour)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame1000Objects(benchmark::State& state) {
    World w;
    for (int i = 0; i < 1000; ++i)
        w.engine.ActiveScene().CreateObject("O").AddComponent<Still>();
    w.engine.Frame(0);
    for (auto _ : state)
        w.engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame1000Objects)->Unit(benchmark::kMicrosecond);

// Builds a flat scene in which every object's Ticker points at "O0" by name, the first object
// included, so loading has one reference to resolve per object.
nlohmann::json SceneJson(int count) {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        objects.push_back({{"name", fmt::format("O{}", i)},
                           {"position", {i, 0, 0}},
                           {"components", {{{"component", "Ticker"}, {"speed", 2.0}, {"target", "O0"}}}}});
    return {{"objects", objects}};
}

// Times cloning a tree of 200 objects: the root and 199 children, whose references all point at
// the child C0 within the same template.
void BM_Instantiate200(benchmark::State& state) {
    World w;
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < 199; ++i)
        children.push_back(
            {{"name", fmt::format("C{}", i)}, {"components", {{{"component", "Ticker"}, {"target", "C0"}}}}});
    GameObject& tpl = AssetStore::Get().LoadTemplateFrom(
        {{"name", "Tpl"}, {"components", nlohmann::json::array()}, {"children", children}}, "bench.json");
    for (auto _ : state) {
        GameObject& copy = Instantiate(tpl);
        benchmark::DoNotOptimize(&copy);
        // Removing the copy is kept off the clock. It has to be immediate, because no engine frame
        // runs in this loop and the copies would otherwise pile up.
        state.PauseTiming();
        DestroyImmediate(&copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate200)->Unit(benchmark::kMicrosecond);

void BM_HandleDereference(benchmark::State& state) {
    World w;
    auto& t = w.engine.ActiveScene().CreateObject("T").AddComponent<Ticker>();
    Ref<Ticker> ref(t);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ref->ticks);
    }
}
BENCHMARK(BM_HandleDereference);

// Counts its own resumes without end. The co_await is what hands control back to the caller;
// without it the first resume would not return. The counter has to outlive the last resume, as the
// routine keeps only a pointer to it.
Routine Forever(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

void BM_RoutineResume(benchmark::State& state) {
    World w;
    const int n = 1000;
    int counter = 0;
    auto& owner = w.engine.ActiveScene().CreateObject("R").AddComponent<Ticker>();
    for (int i = 0; i < n; ++i)
        owner.StartCoroutine(Forever(&counter));
    // Counting goes on from the engine's own frame number and is raised before each call, so every
    // call presents a new frame to the routines waiting in NextFrame.
    int frame = w.engine.GetTime().frameCount;
    auto& routines = w.engine.Routines();
    for (auto _ : state)
        routines.ResumeFrame(0, ++frame);
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

void BM_LoadScene200(benchmark::State& state) {
    World w;
    // The text is made once, but parsed again inside the loop, so the result covers parsing,
    // creating the scene and filling it. The chain benchmark below hands over a parsed document
    // instead.
    std::string text = SceneJson(200).dump();
    for (auto _ : state) {
        Scene& s = w.engine.NewScene("Load");
        AssetStore::Get().LoadSceneInto(nlohmann::json::parse(text), "bench.json", s);
        benchmark::DoNotOptimize(s.Roots().size());
    }
}
BENCHMARK(BM_LoadScene200)->Unit(benchmark::kMicrosecond);

// A single chain of children: the time per object should not grow with the depth.
void BM_LoadChildChain(benchmark::State& state) {
    World w;
    const int depth = static_cast<int>(state.range(0));
    // The chain is built from the innermost object outwards: a depth of 1000 means this one node
    // and 999 wraps around it.
    nlohmann::json node = {{"name", "n"}};
    for (int i = 1; i < depth; ++i) {
        nlohmann::json parent = {{"name", "n"}, {"children", nlohmann::json::array()}};
        // Moving the node keeps the set-up linear; a copy would duplicate the whole chain so far
        // at each step.
        parent["children"].push_back(std::move(node));
        node = std::move(parent);
    }
    nlohmann::json file = {{"objects", nlohmann::json::array()}};
    file["objects"].push_back(std::move(node));
    for (auto _ : state) {
        Scene& s = w.engine.NewScene("Chain");
        AssetStore::Get().LoadSceneInto(file, "chain.json", s);
        benchmark::DoNotOptimize(s.Roots().size());
    }
    // Dividing by the depth makes the three sizes comparable: if loading is linear, the figures
    // for 1000, 4000 and 10000 come out about equal.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(depth) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadChildChain)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// A component look-up that passes the object's other components, as a search of a scene does on most
// objects: walking the registered bases against dynamic_cast.
void BM_GetComponentAmongEight(benchmark::State& state) {
    World w;
    GameObject& go = w.engine.ActiveScene().CreateObject("G");
    // The seven others are added first, so the wanted component comes after them and both ways of
    // searching have to pass them.
    for (int i = 0; i < 7; ++i)
        go.AddComponent<Still>();
    go.AddComponent<Ticker>();
    for (auto _ : state) {
        if (state.range(0) == 0)
            benchmark::DoNotOptimize(go.GetComponent<Ticker>());
        else
            for (const auto& c : go.Components())
                if (auto* t = dynamic_cast<Ticker*>(c.get())) {
                    benchmark::DoNotOptimize(t);
                    break;
                }
    }
}
BENCHMARK(BM_GetComponentAmongEight)->ArgName("dynamic_cast")->Arg(0)->Arg(1);

// The interface's data file (the largest the game reads at launch): the data-file reader against
// nlohmann's parser.
void BM_ParseInterfaceFile(benchmark::State& state) {
    const char* assets = std::getenv("EDGECART_ASSETS");
    std::ifstream in(std::string(assets ? assets : "assets") + "/ui/MainCanvas.json", std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // A file that cannot be opened also leaves the text empty, so this one test covers a missing
    // file and an empty one.
    if (text.empty()) {
        state.SkipWithError("ui/MainCanvas.json not found (set EDGECART_ASSETS)");
        return;
    }
    for (auto _ : state) {
        nlohmann::json j =
            state.range(0) == 0 ? ParseJsonText(text, "ui/MainCanvas.json") : nlohmann::json::parse(text);
        // The document is destroyed at the end of each iteration, so freeing it is part of the
        // time for both parsers.
        benchmark::DoNotOptimize(j.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ParseInterfaceFile)->ArgName("nlohmann")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

EC_DEFINE_TYPE(Ticker)
EC_DEFINE_TYPE(Still)

} // namespace

BENCHMARK_MAIN();
