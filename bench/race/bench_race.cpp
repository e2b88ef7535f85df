// Race benchmarks: a whole three-round match played headless by the built-in player at 1/60 s frames
// (reported as game seconds per CPU second), creating a level from its template, and the peak memory of
// the process after the matches.

#include "AllTypes.h"
#include "AssetStore.h"
#include "BenchAssets.h"
#include "Engine.h"
#include "Input.h"
#include "KeyValueStore.h"
#include "Log.h"
#include "Physics.h"
#include "PublisherSdk.h"
#include "Random.h"
#include "economy/CacheUtil.h"
#include "flow/AutoPlayer.h"
#include "flow/LevelManager.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/resource.h>

namespace ec {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 3, -8], "components": [{"component": "CameraMover", "smooth": 5}]},
  {"name": "Managers", "children": [
    {"name": "MainData", "components": [{"component": "MainData"}]},
    {"name": "CoroutineActions", "components": [{"component": "CoroutineActions"}]},
    {"name": "ShowAds", "components": [{"component": "ShowAds"}]},
    {"name": "Collector", "components": [{"component": "CollectorScript"}]}]},
  {"template": "ui/MainCanvas.json"},
  {"template": "ui/TapHint.json"},
  {"template": "scenes/race_managers.json"}]})";

// One engine with the game scene and an empty store in a temporary folder.
class Game {
public:
    explicit Game(uint64_t seed) {
        static bool registered = [] {
            RegisterAllTypes();
            Log::ClearSinks(); // traces and match lines would only slow the loop down
            return true;
        }();
        (void)registered;
        folder = std::filesystem::temp_directory_path() / ("edgecart-bench-race-" + std::to_string(seed));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        KeyValueStore::OpenShared(folder / "store.db", StoreDurability::ProcessCrash);
        CacheUtil::ForgetAll();
        PublisherSdk::Reset();
        PublisherSdk::SetEventsPath(folder / "events.jsonl");
        engine = std::make_unique<Engine>();
        engine->SetFixedFrameTime(kFrame);
        Random::InitState(seed);
        Physics::ResetSettings();
        AssetStore& store = AssetStore::Install(*engine, AssetsDir());
        Input::Install(*engine);
        Scene& scene = engine->NewScene("Game");
        store.LoadSceneInto(nlohmann::json::parse(kScene), "bench_game.json", scene);
    }
    ~Game() {
        engine.reset();
        Input::Reset();
        KeyValueStore::CloseShared();
        PublisherSdk::SetEventsPath(std::nullopt);
        std::filesystem::remove_all(folder);
    }
    std::unique_ptr<Engine> engine;
    std::filesystem::path folder;
};

void BM_WholeMatchAutoplayed(benchmark::State& state) {
    uint64_t seed = 1;
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game game(seed++);
        AutoPlayer::Install(seed);
        RoundSystem* rounds = LevelManager::Instance()->roundSystem.Get();
        const double start = game.engine->GetTime().time;
        state.ResumeTiming();
        // The match is over when its third round is in and the end-of-match panel is due.
        while (rounds->currentRound < rounds->roundsInMatch && game.engine->GetTime().time - start < 600)
            game.engine->Frame(kFrame);
        state.PauseTiming();
        gameSeconds += game.engine->GetTime().time - start;
        state.ResumeTiming();
    }
    state.counters["game_s_per_match"] =
        benchmark::Counter(gameSeconds / static_cast<double>(state.iterations()));
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeMatchAutoplayed)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

void BM_CreateLevelFromTemplate(benchmark::State& state) {
    Game game(99);
    Ref<LevelManager> levels = LevelManager::Instance();
    int number = 0;
    for (auto _ : state) {
        levels->CreateLevel(number++ % 8, false);
        state.PauseTiming();
        game.engine->Frame(kFrame); // the old level leaves at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateLevelFromTemplate)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_PeakMemoryAfterMatches(benchmark::State& state) {
    for (auto _ : state) {
        Game game(5);
        AutoPlayer::Install(5);
        for (int i = 0; i < 60 * 180; ++i)
            game.engine->Frame(kFrame);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = benchmark::Counter(static_cast<double>(usage.ru_maxrss) / 1024.0);
}
BENCHMARK(BM_PeakMemoryAfterMatches)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace ec

BENCHMARK_MAIN();
