#pragma once
// The prototype modules' fixture: the headless scene fixture with every type of the game registered, the
// input module installed, and the key-value store and publisher events in a fresh temporary folder (the
// scenes hold the game's main data and manager), with helpers that load a scene from a JSON value and find
// a component by object path.

#include "AllTypes.h"
#include "AssetStore.h"
#include "Input.h"
#include "KeyValueStore.h"
#include "Physics.h"
#include "PublisherSdk.h"
#include "SceneTest.h"
#include "Screen.h"
#include "TempFolder.h"
#include "economy/CacheUtil.h"

#include <stdexcept>
#include <string>

namespace ec::test {

class PrototypeTest : public SceneTest {
protected:
    PrototypeTest() {
        RegisterAllTypes();
        Screen::UseHeadless();
        Physics::ResetSettings();
        Input::Install(*engine);
        KeyValueStore::OpenShared(folder / "store.db");
        CacheUtil::ForgetAll();
        PublisherSdk::Reset();
        PublisherSdk::SetEventsPath(folder / "events.jsonl");
    }
    ~PrototypeTest() override {
        if (engine)
            engine->NewScene("Teardown");
        Input::Reset();
        Screen::UseHeadless();
        CacheUtil::ForgetAll();
        KeyValueStore::CloseShared();
    }

    Scene& LoadSceneJson(const nlohmann::json& data) { return LoadScene(data.dump()); }

    template <class T>
    T& Find(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        T* c = go ? go->GetComponent<T>() : nullptr;
        if (!c)
            throw std::runtime_error("no " + std::string(T::kTypeName) + " on " + path);
        return *c;
    }

    void ExpectNoErrors() {
        for (const auto& line : Lines())
            EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }

    TempFolder folder;
};

} // namespace ec::test
