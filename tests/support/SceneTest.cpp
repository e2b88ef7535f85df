/*
 * Sets up a repeatable engine for each test, with captured log, fixed seed and fixed frame time,
 * and routes scene and template loading through the AssetStore installed on it.
 */
#include "SceneTest.h"

#include "AssetStore.h"
#include "Random.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace ec::test {

SceneTest::SceneTest() : engine(std::make_unique<Engine>()), log(std::make_shared<CaptureSink>()) {
    Log::ClearSinks();
    Log::AddSink(log);
    if (std::getenv("EDGECART_TEST_LOG"))
        Log::UseTerminal();
    Random::InitState(1);
    engine->SetFixedFrameTime(kFrameTime);
    AssetStore::Install(*engine, AssetsDir());
    engine->NewScene("Test");
}

SceneTest::~SceneTest() {
    // The engine goes first, while the sink is still attached, so lines logged during its shutdown
    // are captured.
    engine.reset();
    Log::ClearSinks();
}

std::vector<std::string> SceneTest::Errors() const {
    std::vector<std::string> out;
    for (const LogLine& line : log->Lines())
        if (line.level == LogLevel::Error)
            out.push_back(line.text);
    return out;
}

void SceneTest::RunSeconds(float seconds) {
    // The small slack absorbs rounding in the summed frame times; without it a sum just short of
    // the end would cost an extra frame.
    double end = engine->GetTime().time + seconds - 1e-6;
    while (engine->GetTime().time < end)
        engine->Frame(kFrameTime);
}

Scene& SceneTest::LoadScene(const std::string& json, const std::string& fileName) {
    Scene& s = engine->NewScene(fileName);
    AssetStore::Get().LoadSceneInto(nlohmann::json::parse(json), fileName, s);
    return s;
}

GameObject& SceneTest::LoadTemplate(const std::string& json, const std::string& fileName) {
    return AssetStore::Get().LoadTemplateFrom(nlohmann::json::parse(json), fileName);
}

std::string SceneTest::LoadError(const std::string& json) {
    try {
        LoadScene(json, "broken.json");
    } catch (const SceneLoadError& e) {
        // Only SceneLoadError becomes text; malformed JSON throws the parser's own exception,
        // which passes through to the test.
        return e.what();
    }
    return "";
}

std::string AssetsDir() {
    const char* dir = std::getenv("EDGECART_ASSETS");
    return dir ? dir : EDGECART_SOURCE_ASSETS;
}

} // namespace ec::test
