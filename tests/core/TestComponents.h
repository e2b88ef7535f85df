/*
 * Gives the core tests two Behaviour types to work with. Each Recorder writes its hook calls into
 * one static journal, so the order of hooks across several objects can be read from a single list,
 * while Holder offers fields of many kinds. Both hand their names and members to a visitor through
 * Reflect, so one listing serves whichever visitor is passed. RegisterTestComponents adds both
 * types to the registry, and the template tests call it before they load a scene.
 */
#pragma once
// Small components the core tests share: a recorder of hooks, and a component with one field of each kind.

#include "AnimationCurve.h"
#include "Engine.h"
#include "Routine.h"

#include <string>
#include <vector>

namespace ec::test {
enum class Mode { Off = 0, Slow = 1, Fast = 2 };
}

// A specialisation has to stand in a namespace that encloses its primary template, so ec::test is
// closed before it and reopened after it.
template <>
struct ec::EnumNames<ec::test::Mode> {
    static constexpr std::array<std::pair<int, const char*>, 3> values{
        {{0, "Off"}, {1, "Slow"}, {2, "Fast"}}};
};

namespace ec::test {

// Appends "<name>.<hook>" to a shared journal for every hook it receives.
class Recorder : public Behaviour {
    EC_COMPONENT(Recorder, Behaviour)

    static inline std::vector<std::string> journal;
    std::string label = "r";
    // When this is set, Update throws only after writing its journal line, so the failing call is
    // still recorded.
    bool throwInUpdate = false;

    template <class V>
    void Reflect(V& v) {
        v.Field("label", label);
        v.Method("Ping", &Recorder::Ping);
        v.Method("Add", &Recorder::Add);
    }
    void Ping() { journal.push_back(label + ".Ping"); }
    void Add(int n) { journal.push_back(label + ".Add" + std::to_string(n)); }

protected:
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void FixedUpdate() override { journal.push_back(label + ".FixedUpdate"); }
    void Update() override {
        journal.push_back(label + ".Update");
        if (throwInUpdate)
            throw std::runtime_error("boom");
    }
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

// A plain struct rather than a component. Holder nests it both singly and in a vector, so a
// visitor has to descend into it.
struct Settings {
    int count = 0;
    std::string title;
    std::vector<float> weights;
    template <class V>
    void Reflect(V& v) {
        v.Field("count", count);
        v.Field("title", title);
        v.Field("weights", weights);
    }
};

// One field of each kind the loader and the cloner must handle.
class Holder : public Behaviour {
    EC_COMPONENT(Holder, Behaviour)

    float speed = 1;
    bool flag = false;
    Mode mode = Mode::Off;
    Vector3 offset{0};
    Color tint;
    Settings settings;
    std::vector<Settings> list;
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    std::vector<Ref<Transform>> points;
    AnimationCurve curve;

    // A visitor sees only what is passed to it here, so a new field has to be added to this list
    // as well.
    template <class V>
    void Reflect(V& v) {
        v.Field("speed", speed);
        v.Field("flag", flag);
        v.Field("mode", mode);
        v.Field("offset", offset);
        v.Field("tint", tint);
        v.Field("settings", settings);
        v.Field("list", list);
        v.Field("target", target);
        v.Field("recorder", recorder);
        v.Field("points", points);
        v.Field("curve", curve);
    }
};

void RegisterTestComponents();

} // namespace ec::test
