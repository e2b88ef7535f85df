#pragma once
// Scene: the root objects of one loaded scene and the systems other modules attach to it (the physics
// world). The hooks, routines and destruction queue of all scenes are run by the engine's Lifecycle.

#include "GameObject.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ec {

class Scene;

// Per-scene service of another module (the physics world), stepped by the engine.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void FixedStep(float /*dt*/) {}
    // After the fixed step: deliver events collected during it (trigger enters).
    virtual void AfterFixedStep() {}
};

class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }

    // Adds a tree built outside any scene (by the loader or Instantiate) as a root or under a parent of this
    // scene, and runs the creation hooks of everything in it that is active.
    GameObject& Adopt(std::unique_ptr<GameObject> tree, GameObject* parent = nullptr);
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Adds several trees as roots, all of them before any creation hook runs, so that a hook can find
    // every object of the scene (as the scene loader needs).
    void AdoptAll(std::vector<std::unique_ptr<GameObject>> trees);

    // The scene's system of type T, made on first use. Systems step in the order they were made.
    template <class T>
    T& System() {
        if (T* found = FindSystem<T>())
            return *found;
        auto system = std::make_unique<T>(*this);
        T& made = *system;
        systemIndex.emplace(typeid(T), &made);
        systems.push_back(std::move(system));
        return made;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systemIndex.find(typeid(T));
        return it == systemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Every system's FixedStep, then every system's AfterFixedStep, each pass in the order of making.
    void StepSystems(float dt);

    // Depth first over the roots in order.
    template <class Fn>
    void ForEachObject(Fn&& fn, bool includeInactive = true) {
        for (size_t i = 0; i < roots.size(); ++i)
            roots[i]->ForEachInTree(fn, includeInactive);
    }

    // Removes every object now (disable and destroy hooks run), then the systems.
    void DestroyAll();

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend class Lifecycle;

    std::string name;
    int buildIndex;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<std::unique_ptr<SceneSystem>> systems; // in the order they were made
    std::unordered_map<std::type_index, SceneSystem*> systemIndex;
};

} // namespace ec
