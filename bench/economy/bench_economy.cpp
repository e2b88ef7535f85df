// Costs of the economy: a cached stored-value read (no store access), formatting a large amount, and the
// per-frame work of the main data, the time manager and the pacing clock together (budget: 1 us).

#include "Engine.h"
#include "KeyValueStore.h"
#include "Log.h"
#include "ads/AdsTimer.h"
#include "economy/CacheUtil.h"
#include "economy/MainData.h"
#include "economy/TimeManager.h"
#include "economy/Utility.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <stdexcept>
#include <string>
#include <thread>

using namespace ec;

namespace {

// Calls a component's protected per-frame step directly, so the engine's own frame cost is left out.
template <class T>
struct UpdateOf : T {
    static void Run(T& component) { (component.*(&UpdateOf::Update))(); }
};

// A store in a temporary folder, an engine with one scene, and a loopback server that answers the time
// request.
struct World {
    std::filesystem::path folder;
    httplib::Server server;
    std::thread serverThread;
    Engine engine;
    MainData* data = nullptr;
    TimeManager* time = nullptr;
    AdsTimer* ads = nullptr;

    World() {
        Log::ClearSinks();
        std::string pattern = (std::filesystem::temp_directory_path() / "edgecart-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        folder = pattern;
        KeyValueStore::OpenShared(folder / "store.db");
        CacheUtil::ForgetAll();

        server.Get(".*", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Date", "Thu, 17 Dec 2026 15:00:00 GMT");
        });
        int port = server.bind_to_any_port("127.0.0.1");
        serverThread = std::thread([this] { server.listen_after_bind(); });
        TimeManager::SetTimeServerUrl("http://127.0.0.1:" + std::to_string(port) + "/");

        engine.NewScene("Bench");
        GameObject& go = engine.ActiveScene().CreateObject("Managers");
        go.SetActive(false);
        data = &go.AddComponent<MainData>();
        // Far-off delays keep the pacing clock counting instead of freezing at its first request.
        data->interStartDelay = data->interIntervalDelay = data->afterRewardDelay = 1e9f;
        time = &go.AddComponent<TimeManager>();
        ads = &go.AddComponent<AdsTimer>();
        go.SetActive(true);
        for (int i = 0; i < 2000 && !time->isInternetTimeExist; ++i) {
            engine.Frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!time->isInternetTimeExist)
            throw std::runtime_error("the time manager did not synchronise");
    }
    ~World() {
        engine.NewScene("Done");
        server.stop();
        serverThread.join();
        TimeManager::SetTimeServerUrl(std::nullopt);
        KeyValueStore::CloseShared();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_CachedRead(benchmark::State& state) {
    TheWorld();
    CacheUtil::Set("money", 12345.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(CacheUtil::Get("money", 200.0));
}
BENCHMARK(BM_CachedRead);

void BM_FormatKLarge(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Utility::FormatK(123456789012345678.0));
}
BENCHMARK(BM_FormatKLarge);

// One frame's per-frame steps of the main data (a money change to announce every frame), the time
// manager (advancing network time) and the pacing clock.
void BM_EconomyFrame(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state) {
        world.data->isMoneyChanged = true;
        UpdateOf<MainData>::Run(*world.data);
        UpdateOf<TimeManager>::Run(*world.time);
        UpdateOf<AdsTimer>::Run(*world.ads);
    }
    benchmark::DoNotOptimize(world.time->internetTime);
}
BENCHMARK(BM_EconomyFrame);

// The same three inside a whole engine frame, for scale.
void BM_EconomyEngineFrame(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state)
        world.engine.Frame(1.0f / 60);
}
BENCHMARK(BM_EconomyEngineFrame);

} // namespace

BENCHMARK_MAIN();
