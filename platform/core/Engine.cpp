/*
 * Drives the game one frame at a time and owns the active scene, the persistent scene and the
 * templates, which are object trees outside any scene. Frame advances the clock, then runs hooks,
 * physics, routines and rendering in a fixed order, and leaves queued destruction and scene
 * changes to its end. Instantiate deep-copies a tree through Cloner, poses it and hands it to a
 * scene or to a template. The free functions reach the one live engine through Current(), so an
 * engine must exist before they are used.
 */
#include "Engine.h"

#include "Log.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace ec {

namespace {
Engine* current = nullptr;
// Never reset, so each engine made in the process gets a serial of its own.
uint64_t enginesMade = 0;

// Slot in the upper 32 bits, generation in the lower: slot 1 with generation 2 gives 4294967298.
uint64_t Key(ObjectId id) {
    return (static_cast<uint64_t>(id.slot) << 32) | id.generation;
}
} // namespace

Engine::Engine() {
    if (current)
        throw std::logic_error("Engine: only one engine may exist at a time");
    // Set before the persistent scene is made, so that code run from here on can already call
    // Current().
    current = this;
    serial = ++enginesMade;
    persistentScene = std::make_unique<Scene>("DontDestroyOnLoad");
}

Engine::~Engine() {
    // Scenes first (their destroy hooks may still use the engine), then the templates.
    if (activeScene)
        activeScene->DestroyAll();
    persistentScene->DestroyAll();
    activeScene.reset();
    persistentScene.reset();
    templates.clear();
    // Cleared after the scenes and templates are gone, since their teardown may call Current().
    // The remaining members are destroyed after this line, when Current() throws.
    current = nullptr;
}

Engine& Engine::Current() {
    if (!current)
        throw std::logic_error("Engine::Current: no engine exists (create an ec::Engine first)");
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

// A component passed here must still be attached to an object, because the object's path goes into
// the message.
void Engine::ReportException(const char* where, const Component* c, const std::exception& e) {
    if (c)
        Log::Errorf("{} in {}.{} on '{}': {}",
                    dynamic_cast<const NullReferenceError*>(&e) ? "NullReferenceError" : "Exception",
                    c->GetTypeInfo().name, where, c->gameObject().Path(), e.what());
    else
        Log::Errorf("Exception in {}: {}", where, e.what());
}

void Engine::Frame(float realDeltaTime) {
    // A positive fixedFrameTime replaces the measured time entirely; otherwise negative times
    // become 0 and long ones are capped. Only realtimeSinceStartup below takes the uncapped time.
    float dt =
        fixedFrameTime > 0 ? fixedFrameTime : std::clamp(realDeltaTime, 0.0f, TimeState::kMaxDeltaTime);
    ++time.frameCount;
    time.deltaTime = dt;
    time.time += dt;
    time.realtimeSinceStartup += std::max(realDeltaTime, 0.0f);
    RoutineScheduler& routines = Routines();
    // The scheduler gets the new frame number and time before any hook of this frame can start a
    // routine.
    routines.frame = time.frameCount;
    routines.gameTime = time.time;
    profile.BeginFrame();

    // 1. first-frame hooks
    lifecycle.RunStarts();
    profile.EndPhase(FramePhase::Start);

    // 2. fixed physics steps
    fixedAccumulator += dt;
    int steps = 0;
    const double step = time.fixedDeltaTime;
    // Time left over is carried to the next frame: with a step of 0.02 and 0.05 accumulated, two
    // steps run and 0.01 remains. The small tolerance lets a sum that rounding left just under a
    // full step still count as one.
    while (fixedAccumulator + 1e-9 >= step && steps < 8) {
        time.inFixedStep = true;
        lifecycle.RunFixedUpdate();
        profile.BeginPhysicsStep();
        for (Scene* s : LoadedScenes())
            s->StepSystems(time.fixedDeltaTime);
        profile.EndPhysicsStep();
        routines.ResumeFixed();
        time.inFixedStep = false;
        fixedAccumulator -= step;
        ++steps;
    }
    // With a step of 0.02 and 0.2 accumulated, ten steps are due, eight run and the remaining 0.04
    // is discarded. A remainder shorter than one step is kept.
    if (steps == 8 && fixedAccumulator >= step)
        fixedAccumulator = 0; // a frame that long drops the backlog instead of spiralling
    profile.EndPhase(FramePhase::FixedSteps);

    // 3. input
    for (auto& sample : inputSamplers)
        sample();
    profile.EndPhase(FramePhase::Input);

    // 4. per-frame hooks, then routines waiting for a frame, seconds or a condition
    lifecycle.RunUpdate();
    profile.EndPhase(FramePhase::Update);
    routines.ResumeFrame(time.time, time.frameCount);
    profile.EndPhase(FramePhase::Routines);

    // 5. late per-frame hooks
    lifecycle.RunLateUpdate();
    profile.EndPhase(FramePhase::LateUpdate);

    // 6. rendering
    if (renderer)
        renderer->Render(*this);
    profile.EndPhase(FramePhase::Render);

    // 7. end of frame
    routines.ResumeEndOfFrame(time.frameCount);
    lifecycle.FlushDestroyed(time.time);
    // The load waits until here so that no hook of the frame loses its scene midway. The request
    // is cleared first: a failed load is not tried again next frame, and a request made during the
    // load is kept.
    if (pendingSceneLoad) {
        int index = *pendingSceneLoad;
        pendingSceneLoad.reset();
        try {
            LoadSceneNow(index);
        } catch (const std::exception& e) {
            Log::Errorf("LoadScene({}): {}", index, e.what());
        }
    }
    profile.EndPhase(FramePhase::EndOfFrame);
    profile.EndFrame();
}

void Engine::RunFrames(int count, float dt) {
    // The flag is tested between frames, so the frame in which Quit is called still runs to its
    // end.
    for (int i = 0; i < count && !quitRequested; ++i)
        Frame(dt);
}

void Engine::Quit() {
    if (!quitHooksCalled) {
        // Set before the hooks run, so a hook that calls Quit itself does not start them again.
        quitHooksCalled = true;
        lifecycle.CallQuit();
    }
    quitRequested = true;
}

void Engine::SetPaused(bool paused) {
    lifecycle.CallPause(paused);
}

Scene& Engine::ActiveScene() {
    if (!activeScene)
        throw std::logic_error("Engine: no scene is loaded");
    return *activeScene;
}

std::vector<Scene*> Engine::LoadedScenes() {
    // The active scene comes first and may be absent; the persistent one is always listed. The
    // list is a snapshot, and its pointers last only as long as the scenes do.
    std::vector<Scene*> out;
    if (activeScene)
        out.push_back(activeScene.get());
    out.push_back(persistentScene.get());
    return out;
}

void Engine::ReplaceActiveScene(std::unique_ptr<Scene> next) {
    // The old scene is still the active one while it is torn down, so its destroy hooks can call
    // ActiveScene().
    if (activeScene)
        activeScene->DestroyAll();
    activeScene = std::move(next);
}

Scene& Engine::NewScene(std::string name) {
    ReplaceActiveScene(std::make_unique<Scene>(std::move(name)));
    return *activeScene;
}

Scene& Engine::LoadSceneNow(int index) {
    // Checked before anything is replaced, so a bad index leaves the current scene running.
    if (index < 0 || index >= static_cast<int>(sceneList.size()))
        throw std::out_of_range("LoadScene: no scene at position " + std::to_string(index) +
                                " of the scene list (" + std::to_string(sceneList.size()) + " scenes)");
    const std::string& path = sceneList[static_cast<size_t>(index)];
    // The new scene becomes active before the loader fills it, so objects made during loading find
    // it through ActiveScene(). If the loader throws, this scene stays active with whatever it
    // holds by then.
    ReplaceActiveScene(std::make_unique<Scene>(path, index));
    if (!sceneLoader)
        throw std::logic_error("LoadScene: no scene loader is set");
    sceneLoader(path, *activeScene);
    return *activeScene;
}

Scene& Engine::LoadSceneFileNow(const std::string& path) {
    // Position -1 marks a scene that was not chosen from the scene list.
    ReplaceActiveScene(std::make_unique<Scene>(path, -1));
    if (!sceneLoader)
        throw std::logic_error("LoadScene: no scene loader is set");
    sceneLoader(path, *activeScene);
    return *activeScene;
}

GameObject& Engine::AddTemplate(std::unique_ptr<GameObject> tree) {
    // A null scene is what marks a template: SetEnabled then only stores its flag, StartCoroutine
    // refuses, and Instantiate under such a parent attaches without hooks.
    tree->ForEachInTree([](GameObject& g) { g.scene = nullptr; });
    templates.push_back(std::move(tree));
    return *templates.back();
}

// ---- cloning ----------------------------------------------------------------------------------------------

// Deep copy through reflection: structure first, then every handle that pointed into the original tree is
// re-pointed at the matching copy.
class Cloner {
public:
    std::unique_ptr<GameObject> Copy(const GameObject& root) {
        auto copy = CopyTree(root);
        // Handles are fixed only after the whole tree is copied, since one may point at an object
        // copied later than its holder. OnCloned waits for a further pass, so it sees finished
        // handles throughout the copy.
        for (auto& [dst, src] : pairs)
            dst->GetTypeInfo().walkRefs(*dst, [&](RefBase& ref) {
                // A handle to something outside the tree is not in the map and keeps its target: a
                // reference to the object's own child moves to the copied child, one to an object
                // elsewhere stays shared.
                auto it = map.find(Key(ref.Id()));
                if (it != map.end())
                    ref.SetId(it->second->Id());
            });
        for (auto& [dst, src] : pairs)
            dst->OnCloned(*src);
        return copy;
    }

private:
    std::unordered_map<uint64_t, Object*> map;
    std::vector<std::pair<Component*, const Component*>> pairs;

    // Depth first, parents before children, without recursion: a hierarchy may be deeper than the call
    // stack allows.
    std::unique_ptr<GameObject> CopyTree(const GameObject& root) {
        auto top = CopyNode(root);
        struct Step {
            const GameObject* src;
            GameObject* dst;
            size_t next;
        };
        // Holds the path from the root to the current object, with the index of the next child to
        // copy at each level.
        std::vector<Step> path{{&root, top.get(), 0}};
        while (!path.empty()) {
            Step& step = path.back();
            if (step.next == step.src->children.size()) {
                path.pop_back();
                continue;
            }
            const GameObject& child = *step.src->children[step.next++];
            // Children already being destroyed are left out together with everything below them.
            if (child.destroying)
                continue;
            auto c = CopyNode(child);
            c->parent = step.dst;
            // Taken before the move below empties the owning pointer; the object itself stays
            // where it is.
            GameObject* made = c.get();
            step.dst->children.push_back(std::move(c));
            path.push_back({&child, made, 0}); // step is invalid from here on
        }
        return top;
    }

    // One object and its components, without its children.
    std::unique_ptr<GameObject> CopyNode(const GameObject& src) {
        auto dst = std::make_unique<GameObject>(src.name);
        dst->tag = src.tag;
        dst->layer = src.layer;
        dst->activeSelf = src.activeSelf;
        dst->hideFlags = src.hideFlags;
        map[Key(src.Id())] = dst.get();
        for (size_t i = 0; i < src.components.size(); ++i) {
            const Component& sc = *src.components[i];
            if (sc.destroying)
                continue;
            Component* dc;
            // Component 0 is the transform, which the new object already has, so it is filled in
            // rather than created.
            if (i == 0) {
                dc = dst->transformComponent;
            } else {
                if (!sc.GetTypeInfo().create)
                    throw std::logic_error("Instantiate: " + sc.GetTypeInfo().name + " cannot be created");
                auto made = sc.GetTypeInfo().create();
                made->owner = dst.get();
                dc = made.get();
                dst->components.push_back(std::move(made));
            }
            // Written directly instead of through SetEnabled, so copying runs no enable or disable
            // hook. The lifecycle flags such as awoken are not copied and keep their starting
            // values.
            dc->enabledFlag = sc.enabledFlag;
            sc.GetTypeInfo().copyFields(*dc, sc);
            map[Key(sc.Id())] = dc;
            pairs.emplace_back(dc, &sc);
        }
        // The transform's fields were filled in by copyFields, so it is marked dirty by hand.
        dst->transformComponent->MarkDirty();
        return dst;
    }
};

std::unique_ptr<GameObject> CloneTree(const GameObject& original) {
    return Cloner().Copy(original);
}

namespace {
// Without a parent, or with one that has no scene, this is the active scene, and it throws when
// none is loaded.
Scene& SceneFor(Transform* parent) {
    if (parent && parent->gameObject().GetScene())
        return *parent->gameObject().GetScene();
    return Engine::Current().ActiveScene();
}
} // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    auto tree = CloneTree(original);
    tree->name = original.name + "(Clone)";
    // Takes the original's world pose; without this the copy keeps the local values it was cloned
    // with.
    if (worldPositionStays)
        tree->transform().SetLocalPositionAndRotation(original.transform().Position(),
                                                      original.transform().Rotation());
    if (parent && !parent->gameObject().GetScene())
        return Engine::Current().AttachToTemplate(parent->gameObject(), std::move(tree)); // no hooks
    Scene& scene = SceneFor(parent);
    if (worldPositionStays && parent) {
        Transform& t = tree->transform();
        // Turns the world pose into the parent's space: under an unrotated, unscaled parent at
        // (10, 0, 0), an original at (12, 0, 0) gives a local position of (2, 0, 0).
        Matrix4x4 inv = glm::inverse(parent->LocalToWorldMatrix());
        t.SetLocalPositionAndRotation(Vector3(inv * Vector4(original.transform().Position(), 1.0f)),
                                      glm::inverse(parent->Rotation()) * original.transform().Rotation());
    }
    // Adopted last, so the pose is already in place when the scene takes the object in.
    return scene.Adopt(std::move(tree), parent ? &parent->gameObject() : nullptr);
}

GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    auto tree = CloneTree(original);
    tree->name = original.name + "(Clone)";
    Transform& t = tree->transform();
    if (parent) {
        Matrix4x4 inv = glm::inverse(parent->LocalToWorldMatrix());
        t.SetLocalPositionAndRotation(Vector3(inv * Vector4(position, 1.0f)),
                                      glm::inverse(parent->Rotation()) * rotation);
    } else {
        t.SetLocalPositionAndRotation(position, rotation);
    }
    return SceneFor(parent).Adopt(std::move(tree), parent ? &parent->gameObject() : nullptr);
}

void Destroy(Object* obj, float delay) {
    if (!obj)
        return;
    Engine& e = Engine::Current();
    // The due moment is in game time, and a negative delay counts as 0: at time 3 a delay of 2
    // makes it 5. The queue is worked off at the end of a frame.
    e.GetLifecycle().QueueDestroy(*obj, e.GetTime().time + std::max(0.0f, delay));
}

void DestroyImmediate(Object* obj) {
    if (!obj)
        return;
    auto& life = Engine::Current().GetLifecycle();
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // Objects in a scene and children inside a template go through the lifecycle. What is left
        // is the root of a template, which is owned by the engine's list and freed by erasing it
        // there.
        if (go->GetScene() || go->Parent()) {
            life.DestroyNow(*go);
            return;
        }
        auto& t = const_cast<std::vector<std::unique_ptr<GameObject>>&>(Engine::Current().Templates());
        std::erase_if(t, [&](auto& p) { return p.get() == go; });
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        life.DestroyNow(*c);
    }
}

void DontDestroyOnLoad(GameObject& go) {
    Engine::Current().MoveToPersistent(go);
}

GameObject& Engine::AttachToTemplate(GameObject& parent, std::unique_ptr<GameObject> tree) {
    // Taken before the tree is moved into the parent's list; it stays valid because only the
    // owning pointer moves.
    GameObject& go = *tree;
    go.parent = &parent;
    parent.children.push_back(std::move(tree));
    return go;
}

void Engine::MoveToPersistent(GameObject& go) {
    if (go.parent) {
        Log::Warning("DontDestroyOnLoad only works for objects at the top of a scene");
        return;
    }
    Scene* from = go.scene;
    // Templates have no scene to leave, and an object that is already persistent needs no move.
    if (!from || from == persistentScene.get())
        return;
    auto it = std::find_if(from->roots.begin(), from->roots.end(), [&](auto& p) { return p.get() == &go; });
    if (it == from->roots.end())
        return;
    // Ownership is taken out first, so erasing the slot removes an empty pointer and does not
    // destroy the object.
    auto node = std::move(*it);
    from->roots.erase(it);
    // Every object in the tree carries its own scene pointer, so all of them must change along
    // with the root.
    node->ForEachInTree([&](GameObject& g) { g.scene = persistentScene.get(); });
    persistentScene->roots.push_back(std::move(node));
}

// Templates are included, so callers that want only objects in a scene must check GetScene(). The
// pointers are a snapshot and do not keep the objects alive.
std::vector<GameObject*> AllObjects() {
    std::vector<GameObject*> out;
    Engine& e = Engine::Current();
    for (Scene* s : e.LoadedScenes())
        s->ForEachObject([&](GameObject& go) { out.push_back(&go); });
    for (const auto& t : e.Templates())
        t->ForEachInTree([&](GameObject& go) { out.push_back(&go); });
    return out;
}

} // namespace ec
