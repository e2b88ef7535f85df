#pragma once
// The headless scene fixture: a fresh engine per test with a fixed frame time (1/60 s), seeded random
// numbers, the log captured line by line, and helpers to run frames or seconds, to load a scene or a
// template from a JSON string and to add a manager object. Like every test, one on this fixture fails on
// the error lines it does not claim with ExpectError (ExpectedErrors.h).

#include "Engine.h"
#include "ExpectedErrors.h"
#include "Log.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace ec::test {

class SceneTest : public ::testing::Test {
protected:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    SceneTest();
    ~SceneTest() override;

    void RunFrames(int n) { engine->RunFrames(n, kFrameTime); }
    // Frames until at least `seconds` of game time have passed.
    void RunSeconds(float seconds);

    Scene& scene() { return engine->ActiveScene(); }
    GameObject& Create(const std::string& name, GameObject* parent = nullptr) {
        return scene().CreateObject(name, parent);
    }

    // Loads scene data into a new active scene; throws SceneLoadError like a broken file would.
    Scene& LoadScene(const std::string& json, const std::string& fileName = "test.json");
    // Loads a template (inert, owned by the engine) from a JSON object.
    GameObject& LoadTemplate(const std::string& json, const std::string& fileName = "template.json");
    // The SceneLoadError message of loading this scene data as "broken.json", or "" when it loads.
    std::string LoadError(const std::string& json);

    // A new object with a component of type T, whose fields `setUp` sets before the creation hooks run.
    template <class T>
    T& AddManager(const std::string& name, const std::function<void(T&)>& setUp = {}) {
        GameObject& go = Create(name);
        go.SetActive(false);
        T& component = go.AddComponent<T>();
        if (setUp)
            setUp(component);
        go.SetActive(true);
        return component;
    }

    const std::vector<LogLine>& Lines() const { return log->Lines(); }
    std::vector<std::string> Texts() const { return log->Texts(); }
    bool Logged(const std::string& line) const { return log->Contains(line); }
    // The error lines of the captured log, in order.
    std::vector<std::string> Errors() const;
    size_t CountLogged(const std::string& line) const { return log->Count(line); }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<CaptureSink> log;
};

// The assets folder of the repository (tests get EDGECART_ASSETS from CTest).
std::string AssetsDir();

} // namespace ec::test
