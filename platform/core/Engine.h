#pragma once
// Engine: owns the loaded scenes, the templates, time and the frame loop. One engine exists at a time
// (Engine::Current()); tests make their own.
//
// One frame (Frame) runs, in this order:
//   1. first-frame hooks (Start) of components enabled since the last frame;
//   2. zero or more fixed physics steps of 0.02 s (accumulated time, at most 8 per frame): each runs the
//      FixedUpdate hooks, steps the scene systems (the physics world), delivers trigger events, and
//      resumes routines waiting for the physics step;
//   3. input is sampled once (the samplers added with AddInputSampler);
//   4. Update hooks, then routines waiting for the next frame, for seconds or for a condition;
//   5. LateUpdate hooks (the camera follows here);
//   6. rendering (nothing when headless);
//   7. routines waiting for the end of the frame; then objects marked for destruction are removed, and a
//      requested scene change happens.
// Within one kind of hook, objects run in scene load order, then instantiation order.
// Frame measures how long each of these steps took (Profile(), FrameProfile.h).

#include "ErrorRecord.h"
#include "FrameProfile.h"
#include "GameObject.h"
#include "Lifecycle.h"
#include "Scene.h"
#include "Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ec {

// Draws the loaded scenes; the null renderer draws nothing.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(class Engine& engine) = 0;
};

// Builds the content of a scene from a scene file (the assets module provides it).
using SceneLoaderFn = std::function<void(const std::string& path, Scene& into)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();
    // A number no earlier engine of this process had. Class-wide state of game code keys itself on it, so
    // that each engine (tests make one per case) starts that state afresh.
    uint64_t Serial() const { return serial; }

    // ---- time -------------------------------------------------------------------------------------------
    TimeState& GetTime() { return time; }
    // When set (> 0), every frame advances the game clock by exactly this much.
    void SetFixedFrameTime(float dt) { fixedFrameTime = dt; }
    float FixedFrameTime() const { return fixedFrameTime; }
    // Frames per second a driver that paces its frames aims at; 0 or less leaves the driver's own rate.
    void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
    int TargetFrameRate() const { return targetFrameRate; }

    // ---- the frame -------------------------------------------------------------------------------------
    void Frame(float realDeltaTime);
    void RunFrames(int count, float dt);
    // Calls the quit hooks once; the driver stops after the current frame.
    void Quit();
    bool QuitRequested() const { return quitRequested; }
    void SetPaused(bool paused);
    // True while the game runs (the executable sets it); false while a scene is edited or processed by a
    // tool. Operations that only make sense at edit time, or only in a running game, read it. Tests set it.
    bool IsPlaying() const { return playing; }
    void SetPlaying(bool value) { playing = value; }

    // How long each phase of the last frames took (Frame measures them).
    FrameProfile& Profile() { return profile; }
    const FrameProfile& Profile() const { return profile; }

    void SetRenderer(std::unique_ptr<Renderer> r) { renderer = std::move(r); }
    Renderer* GetRenderer() const { return renderer.get(); }
    void AddInputSampler(std::function<void()> sampler) { inputSamplers.push_back(std::move(sampler)); }

    // ---- scenes ----------------------------------------------------------------------------------------
    // The game's scene list: loading by position reads the file at that position.
    void SetSceneList(std::vector<std::string> paths) { sceneList = std::move(paths); }
    const std::vector<std::string>& SceneList() const { return sceneList; }
    void SetSceneLoader(SceneLoaderFn fn) { sceneLoader = std::move(fn); }
    // Replaces the active scene now (creation hooks run inside the call). Throws SceneLoadError.
    Scene& LoadSceneNow(int index);
    Scene& LoadSceneFileNow(const std::string& path);
    // Replaces the active scene at the end of the current frame.
    void LoadScene(int index) { pendingSceneLoad = index; }
    // An empty active scene, for tests and tools.
    Scene& NewScene(std::string name = "Scene");

    Scene& ActiveScene();
    bool HasActiveScene() const { return activeScene != nullptr; }
    // Objects marked to survive scene loads live here.
    Scene& PersistentScene() { return *persistentScene; }
    // Active scene first, then the persistent one.
    std::vector<Scene*> LoadedScenes();

    // ---- templates -------------------------------------------------------------------------------------
    // Keeps an inert tree (a loaded prefab or level template); it lives as long as the engine.
    GameObject& AddTemplate(std::unique_ptr<GameObject> tree);
    const std::vector<std::unique_ptr<GameObject>>& Templates() const { return templates; }

    Lifecycle& GetLifecycle() { return lifecycle; }
    // Used by Instantiate and DontDestroyOnLoad.
    GameObject& AttachToTemplate(GameObject& parent, std::unique_ptr<GameObject> tree);
    void MoveToPersistent(GameObject& go);
    RoutineScheduler& Routines() { return lifecycle.Routines(); }

    // Logs an exception thrown from a hook or routine and goes on.
    static void ReportException(const char* where, const Component* c, const std::exception& e);
    // The error lines (and so the caught exceptions) logged while this engine existed.
    const ErrorRecord& Errors() const { return errors; }

private:
    uint64_t serial = 0;
    ErrorRecord errors;
    Lifecycle lifecycle;
    TimeState time;
    float fixedFrameTime = 0;
    int targetFrameRate = 0;
    double fixedAccumulator = 0;
    FrameProfile profile;
    bool quitRequested = false;
    bool playing = false;
    bool quitHooksCalled = false;
    std::optional<int> pendingSceneLoad;
    std::unique_ptr<Renderer> renderer;
    std::vector<std::function<void()>> inputSamplers;
    std::vector<std::string> sceneList;
    SceneLoaderFn sceneLoader;
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::vector<std::unique_ptr<GameObject>> templates;

    void ReplaceActiveScene(std::unique_ptr<Scene> next);
};

// ---- scene operations game code calls
// -----------------------------------------------------------------------

// Deep copy of a template or a live object, named original + "(Clone)", placed under parent (or at the top
// of the active scene). Fields are copied through reflection; handles that point inside the copied tree are
// re-pointed to the copies. Creation hooks of the copy run inside the call.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& original, Transform* parent = nullptr) {
    GameObject& copy = Instantiate(original.gameObject(), parent);
    // The same component sits at the same place in the copy.
    const auto& comps = original.gameObject().Components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &original)
            return static_cast<T&>(*copy.Components()[i]);
    ThrowNullReference(TypeNameOf<T>());
}
// The copy alone, outside any scene and without hooks (the loader builds nested templates with it).
std::unique_ptr<GameObject> CloneTree(const GameObject& original);
// Removes an object (with everything under it) or a component at the end of the frame, or after delay s.
void Destroy(Object* obj, float delay = 0);
inline void Destroy(Object& obj, float delay = 0) {
    Destroy(&obj, delay);
}
// Removes at once. For tools and tests only: game code uses Destroy.
void DestroyImmediate(Object* obj);
// Moves a top-level object into the scene that survives scene loads.
void DontDestroyOnLoad(GameObject& go);

// The first component of type T on an active object of the loaded scenes (scene order, depth first).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    for (Scene* s : Engine::Current().LoadedScenes()) {
        s->ForEachObject(
            [&](GameObject& go) {
                if (!found && (includeInactive || go.ActiveInHierarchy()))
                    found = go.GetComponent<T>();
            },
            includeInactive);
        if (found)
            return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* s : Engine::Current().LoadedScenes())
        s->ForEachObject(
            [&](GameObject& go) {
                if (includeInactive || go.ActiveInHierarchy())
                    go.GetComponents(out);
            },
            includeInactive);
    return out;
}

// Every object the engine holds, in this order: the active scene, the persistent scene (each depth first
// from its roots in order), then the templates in load order (each depth first).
std::vector<GameObject*> AllObjects();

} // namespace ec
