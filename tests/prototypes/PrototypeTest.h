#pragma once
// The prototype modules' fixture: the headless scene fixture with every type the prototype scenes use
// registered, and a helper that loads a scene file from a JSON value.

#include "AssetStore.h"
#include "GameApp.h"
#include "SceneTest.h"
#include "Screen.h"

namespace ec::test {

class PrototypeTest : public SceneTest {
protected:
    PrototypeTest() {
        RegisterAllTypes();
        Screen::UseHeadless();
    }

    Scene& LoadSceneJson(const nlohmann::json& data) { return LoadScene(data.dump()); }

    template <class T>
    T& Find(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        T* c = go ? go->GetComponent<T>() : nullptr;
        if (!c)
            throw std::runtime_error("no " + std::string(T::kTypeName) + " on " + path);
        return *c;
    }
};

} // namespace ec::test
