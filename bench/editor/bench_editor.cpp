// The editor's cost per frame on the game scene, with the level selected so that the inspector shows its
// components, in a 1280x960 window (SDL's offscreen driver under Mesa's software GL, no window shown):
//   - building the panels' frame (the panels walked into Dear ImGui's draw data), editing and playing;
//   - that and drawing it with GL (waited for);
//   - a whole frame of the editor (the scene drawn and presented) without and with the panels: their
//     difference is what the panels add on top of the game.
// LP_NUM_THREADS (llvmpipe's rasteriser threads) is set to 2 unless given, as scripts/bench does.

#include "AllTypes.h"
#include "AssetStore.h"
#include "BenchAssets.h"
#include "EditorModel.h"
#include "EditorUi.h"
#include "GlRenderer.h"
#include "Input.h"
#include "KeyValueStore.h"
#include "Log.h"
#include "Physics.h"
#include "PublisherSdk.h"
#include "Random.h"
#include "Screen.h"
#include "Window.h"
#include "economy/TimeManager.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace ec {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The editor open on the game scene, kept for every benchmark of the run (one engine at a time).
struct Editor {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "edgecart-bench-editor";
    std::unique_ptr<Window> window; // outlives everything drawn into it
    std::unique_ptr<Engine> engine;
    GlRenderer* renderer = nullptr;
    std::unique_ptr<EditorModel> model;
    std::unique_ptr<EditorUi> ui;

    Editor() {
        setenv("LP_NUM_THREADS", "2", 0);
        RegisterAllTypes();
        Log::ClearSinks();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        KeyValueStore::OpenShared(folder / "store.db", StoreDurability::ProcessCrash);
        PublisherSdk::SetEventsPath(folder / "events.jsonl");
        TimeManager::SetTimeServerUrl("http://127.0.0.1:1");
        WindowOptions o = WindowOptions::Hidden(1280, 960);
        o.offscreen = true;
        window = std::make_unique<Window>(o);
        engine = std::make_unique<Engine>();
        engine->SetFixedFrameTime(kFrame);
        Random::InitState(3);
        Physics::ResetSettings();
        AssetStore& store = AssetStore::Install(*engine, AssetsDir());
        Input::Install(*engine);
        auto r = std::make_unique<GlRenderer>(*window);
        renderer = r.get();
        engine->SetRenderer(std::move(r));
        model = std::make_unique<EditorModel>(*engine, store);
        model->Open("scenes/game.json");
        ui = std::make_unique<EditorUi>(*window, *model, *engine);
        renderer->SetOverlay([this] { ui->Draw(); });
        SelectLevel();
        for (int i = 0; i < 3; ++i) // the panels settle their sizes
            model->Frame(kFrame);
    }
    ~Editor() {
        renderer->SetOverlay(nullptr);
        ui.reset();
        model.reset();
        engine.reset();
        Input::Reset();
        KeyValueStore::CloseShared();
        PublisherSdk::SetEventsPath(std::nullopt);
        window.reset();
        std::filesystem::remove_all(folder);
    }
    void SelectLevel() { model->Select(GameObject::Find("Level01_Meadow(Clone)")); }
    void Play() {
        if (model->Playing())
            return;
        model->Play();
        SelectLevel();
        for (int i = 0; i < 3; ++i)
            model->Frame(kFrame);
    }
};

Editor* Open(benchmark::State& state) {
    static std::unique_ptr<Editor> editor = [&]() -> std::unique_ptr<Editor> {
        try {
            return std::make_unique<Editor>();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return nullptr;
        }
    }();
    if (editor && !editor->model->Selected())
        state.SkipWithError("the game scene has no level to select");
    return editor.get();
}

// Arg 0: editing; 1: the game playing (the stats show the frame's phases).
void BM_EditorBuildPanels(benchmark::State& state) {
    Editor* e = Open(state);
    if (!e)
        return;
    if (state.range(0))
        e->Play();
    for (auto _ : state)
        e->ui->BuildFrame();
}
BENCHMARK(BM_EditorBuildPanels)->ArgName("playing")->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_EditorBuildAndDrawPanels(benchmark::State& state) {
    Editor* e = Open(state);
    if (!e)
        return;
    for (auto _ : state) {
        e->ui->BuildFrame();
        e->ui->Submit();
        e->renderer->Finish();
    }
}
BENCHMARK(BM_EditorBuildAndDrawPanels)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A whole editor frame: the scene drawn and presented; arg 1 with the panels over it.
void BM_EditorFrame(benchmark::State& state) {
    Editor* e = Open(state);
    if (!e)
        return;
    e->ui->visible = state.range(0) != 0;
    for (auto _ : state) {
        e->model->Frame(kFrame);
        e->renderer->Finish();
    }
    e->ui->visible = true;
}
BENCHMARK(BM_EditorFrame)->ArgName("panels")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Last: it leaves the game playing.
BENCHMARK(BM_EditorBuildPanels)->ArgName("playing")->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace ec

BENCHMARK_MAIN();
