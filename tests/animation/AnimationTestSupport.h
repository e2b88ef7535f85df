#pragma once
// Shared pieces of the animation tests: a fixture with the animation types registered, helpers that load
// clips and controllers from JSON text, and small components that receive events, carry animatable fields
// and take part in the inverse-kinematics pass.

#include "Animation.h"
#include "AnimationTypes.h"
#include "Animator.h"
#include "AssetStore.h"
#include "IAnimatorIK.h"
#include "SceneTest.h"

#include <memory>
#include <string>
#include <vector>

namespace ec::test {

// Records the animation events it receives as "<label>.<event>[:arg]".
class EventProbe : public Behaviour {
    EC_COMPONENT(EventProbe, Behaviour)
public:
    static inline std::vector<std::string> journal;
    std::string label = "p";
    bool throwOnBoom = true;

    template <class V>
    void Reflect(V& v) {
        v.Field("label", label);
        v.Method("Ping", &EventProbe::Ping);
        v.Method("Add", &EventProbe::Add);
        v.Method("Say", &EventProbe::Say);
        v.Method("Boom", &EventProbe::Boom);
    }
    void Ping() { journal.push_back(label + ".Ping"); }
    void Add(int n) { journal.push_back(label + ".Add:" + std::to_string(n)); }
    void Say(std::string text) { journal.push_back(label + ".Say:" + text); }
    void Boom() {
        journal.push_back(label + ".Boom");
        if (throwOnBoom)
            throw NullReferenceError("no stage registered");
    }
};

// Plays another state of its object's animator when an event asks it to.
class StateSwitcher : public Behaviour {
    EC_COMPONENT(StateSwitcher, Behaviour)
public:
    std::string state;
    template <class V>
    void Reflect(V& v) {
        v.Field("state", state);
        v.Method("PlayB", &StateSwitcher::PlayState);
    }
    void PlayState() { gameObject().GetComponent<Animator>()->Play(state); }
};

// Fields of each animatable kind.
class Tint : public Behaviour {
    EC_COMPONENT(Tint, Behaviour)
public:
    Color color = Color::White();
    float alpha = 1;
    int frame = 0;
    bool lit = false;
    Vector3 offset{0};
    std::vector<Color> palette;
    std::string label;

    template <class V>
    void Reflect(V& v) {
        v.Field("color", color);
        v.Field("alpha", alpha);
        v.Field("frame", frame);
        v.Field("lit", lit);
        v.Field("offset", offset);
        v.Field("palette", palette);
        v.Field("label", label);
    }
};

// Sets limb and look-at goals in the animator's inverse-kinematics pass.
class IKProbe : public Behaviour, public IAnimatorIK {
    EC_COMPONENT(IKProbe, Behaviour)
public:
    int calls = 0;
    bool active = true;
    void OnAnimatorIK(int layer) override {
        ++calls;
        if (!active)
            return;
        auto* a = gameObject().GetComponent<Animator>();
        a->SetLookAtWeight(0.8f, 0.1f);
        a->SetLookAtPosition({0, 2, 5});
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
        a->SetIKPosition(AvatarIKGoal::LeftHand, {1, static_cast<float>(layer), 0});
        a->SetIKRotationWeight(AvatarIKGoal::RightFoot, 2); // clamped to 1
        a->SetIKRotation(AvatarIKGoal::RightFoot, Quat::Euler(0, 90, 0));
    }
};

class AnimationTest : public SceneTest {
protected:
    AnimationTest() {
        RegisterAnimationTypes();
        TypeRegistry::Register<EventProbe>();
        TypeRegistry::Register<Tint>();
        TypeRegistry::Register<IKProbe>();
        TypeRegistry::Register<StateSwitcher>();
        EventProbe::journal.clear();
    }

    template <class T>
    std::shared_ptr<T> LoadJson(const std::string& path, const std::string& json) {
        AssetStore::Get().AddVirtualFile(path, nlohmann::json::parse(json));
        return AssetStore::Get().Load<T>(path);
    }
    std::shared_ptr<AnimationClip> Clip(const std::string& json, const std::string& path = "test/clip.json") {
        return LoadJson<AnimationClip>(path, json);
    }
    std::shared_ptr<AnimatorController> Controller(const std::string& json,
                                                   const std::string& path = "test/controller.json") {
        return LoadJson<AnimatorController>(path, json);
    }
    // The load error of an asset description, or "" when it loads.
    template <class T>
    std::string LoadError(const std::string& json) {
        try {
            LoadJson<T>("bad.json", json);
        } catch (const SceneLoadError& e) {
            return e.what();
        }
        return "";
    }

    // An object with an animator running `c`.
    Animator& MakeAnimator(const std::shared_ptr<AnimatorController>& c, const std::string& name = "Actor") {
        GameObject& go = Create(name);
        auto& a = go.AddComponent<Animator>();
        a.controller = c;
        return a;
    }
};

} // namespace ec::test
