// Costs of the animation module: stepping state machines that cross-fade between clips, through the
// engine's frame and directly.

#include "AnimationTypes.h"
#include "Animator.h"
#include "AssetStore.h"
#include "Engine.h"
#include "Log.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace ec;

namespace {

// Four keys a second, looping: the shape of a typical authored curve.
AnimationCurve Wave(float amplitude, float phase) {
    // The phase is added to the values, it does not shift the time: Wave(0.5, 1) has keys at 1,
    // 1.5, 0.5 and 1. The first and last keys are equal, so the loop closes without a jump.
    return AnimationCurve({{0, phase, 0, amplitude},
                           {0.33f, phase + amplitude, 0, 0},
                           {0.66f, phase - amplitude, 0, 0},
                           {1, phase, amplitude, 0}});
}

std::shared_ptr<AnimationClip> FourChannelClip(const std::string& name, float amplitude) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->wrapMode = WrapMode::Loop;
    clip->SetCurve("Body", "", "position.x", Wave(amplitude, 0));
    clip->SetCurve("Body", "", "position.y", Wave(amplitude * 0.5f, 1));
    clip->SetCurve("Body", "", "rotation.y", Wave(amplitude * 30, 0));
    clip->SetCurve("Body", "", "scale.y", Wave(0.1f, 1));
    return clip;
}

// Idle -> Walk -> Run -> Idle, each leaving at the end of its clip with a short cross-fade; Walk -> Run also
// tests a float parameter.
std::shared_ptr<AnimatorController> ThreeStateController() {
    auto c = std::make_shared<AnimatorController>();
    int speed = c->AddParameter({"Speed", AnimatorControllerParameterType::Float, 1});
    int idle = c->AddState("Idle", FourChannelClip("Idle", 0.1f));
    int walk = c->AddState("Walk", FourChannelClip("Walk", 0.5f));
    int run = c->AddState("Run", FourChannelClip("Run", 1));
    auto link = [&](int from, int to, float duration) {
        AnimatorStateTransition t;
        t.from = from;
        t.to = to;
        t.hasExitTime = true;
        t.exitTime = 1;
        t.duration = duration;
        // Speed is declared with 1 and nothing here changes it, so the test against 0.5 adds its
        // cost without holding up the cycle.
        if (from == walk)
            t.conditions.push_back({AnimatorConditionMode::Greater, speed, 0.5f});
        c->AddTransition(t);
    };
    link(idle, walk, 0.1f);
    link(walk, run, 0.15f);
    link(run, idle, 0.2f);
    return c;
}

// A scene of actors that share one controller, built and warmed up before timing starts. The
// pointers are borrowed from the engine's scene, so they are good only while the engine lives.
struct World {
    Engine engine;
    std::vector<Animator*> animators;

    explicit World(int count) {
        Log::ClearSinks();
        engine.SetFixedFrameTime(1.0f / 60.0f);
        AssetStore::Install(engine, ".");
        RegisterAnimationTypes();
        engine.NewScene("Bench");
        auto controller = ThreeStateController();
        for (int i = 0; i < count; ++i) {
            GameObject& go = engine.ActiveScene().CreateObject("Actor");
            engine.ActiveScene().CreateObject("Body", &go);
            auto& a = go.AddComponent<Animator>();
            a.controller = controller;
            // For 100 actors the offsets run from 0 to 0.99, so the cross-fades do not all fall in
            // the same frame. The cast avoids integer division, which would give 0 for all.
            a.Play("Idle", 0, static_cast<float>(i) / count); // spread over the cycle
            animators.push_back(&a);
        }
        // Two seconds of game time, twice the length of a clip.
        engine.RunFrames(120, 1.0f / 60.0f); // every binding made, fades under way
    }
};

void BM_Frame100Animators(benchmark::State& state) {
    World w(100);
    for (auto _ : state)
        w.engine.Frame(1.0f / 60.0f);
    // Counts animators, not frames, so the reported rate compares directly with
    // BM_Advance100Animators.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Frame100Animators)->Unit(benchmark::kMicrosecond);

// Steps the animators without the engine's frame around them; the gap to BM_Frame100Animators is
// what the frame adds.
void BM_Advance100Animators(benchmark::State& state) {
    World w(100);
    for (auto _ : state)
        for (Animator* a : w.animators)
            a->Advance(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Advance100Animators)->Unit(benchmark::kMicrosecond);

// The base cost of a frame with no actors. Subtracting it from BM_Frame100Animators leaves the
// animators together with their 200 objects.
void BM_EmptyFrame(benchmark::State& state) {
    World w(0);
    for (auto _ : state)
        w.engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
