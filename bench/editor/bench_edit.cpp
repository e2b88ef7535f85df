// What an edit costs the editor's model on the game scene, headless: a field edit, read into the live
// component in place, beside an edit that builds the whole scene again (an object's tag).

#include "AllTypes.h"
#include "AssetStore.h"
#include "BenchAssets.h"
#include "EditorModel.h"
#include "Input.h"
#include "KeyValueStore.h"
#include "Log.h"
#include "Physics.h"
#include "PublisherSdk.h"
#include "Random.h"
#include "Screen.h"
#include "economy/TimeManager.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace ec {
namespace {

struct Model {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "edgecart-bench-edit";
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EditorModel> model;

    Model() {
        RegisterAllTypes();
        Log::ClearSinks();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        KeyValueStore::OpenShared(folder / "store.db", StoreDurability::ProcessCrash);
        PublisherSdk::SetEventsPath(folder / "events.jsonl");
        TimeManager::SetTimeServerUrl("http://127.0.0.1:1");
        Screen::UseHeadless();
        engine = std::make_unique<Engine>();
        Random::InitState(3);
        Physics::ResetSettings();
        AssetStore& store = AssetStore::Install(*engine, AssetsDir());
        Input::Install(*engine);
        model = std::make_unique<EditorModel>(*engine, store);
        Reopen();
    }
    ~Model() {
        model.reset();
        engine->NewScene("Teardown");
        Input::Reset();
        engine.reset();
        KeyValueStore::CloseShared();
        std::filesystem::remove_all(folder);
    }
    // The undo list keeps a document per edit: opened afresh now and then, outside the timing.
    void Reopen() { model->Open("scenes/game.json"); }
    GameObject& Camera() { return *GameObject::Find("Main Camera"); }
};

Model& Shared() {
    static Model m;
    return m;
}

template <class Edit>
void RunEdits(benchmark::State& state, Edit edit) {
    Model& m = Shared();
    int n = 0;
    for (auto _ : state) {
        edit(m, n);
        if (++n % 50 == 0) {
            state.PauseTiming();
            m.Reopen();
            state.ResumeTiming();
        }
    }
}

void BM_FieldEditInPlace(benchmark::State& state) {
    RunEdits(state, [](Model& m, int n) { m.model->SetField(m.Camera(), 1, "smooth", 4 + n % 2); });
}
BENCHMARK(BM_FieldEditInPlace)->Unit(benchmark::kMicrosecond);

void BM_EditThatRebuildsTheScene(benchmark::State& state) {
    RunEdits(state, [](Model& m, int n) { m.model->SetObjectKey(m.Camera(), "tag", n % 2 ? "A" : "B"); });
}
BENCHMARK(BM_EditThatRebuildsTheScene)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ec

BENCHMARK_MAIN();
