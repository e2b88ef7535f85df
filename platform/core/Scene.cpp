/*
 * Moves object trees into a scene and takes them out again. A tree first gets its scene pointer
 * and its place in the hierarchy, and only then goes to the engine's Lifecycle for activation.
 * Teardown removes the roots before the systems, so destroy hooks run while the systems still
 * exist.
 */
#include "Scene.h"

#include "Engine.h"

namespace ec {

Scene::Scene(std::string n, int index) : name(std::move(n)), buildIndex(index) {}

Scene::~Scene() {
    DestroyAll();
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> tree, GameObject* parent) {
    GameObject& go = *tree;
    go.ForEachInTree([&](GameObject& g) { g.scene = this; });
    go.parent = parent;
    if (parent)
        parent->children.push_back(std::move(tree));
    else
        roots.push_back(std::move(tree));
    // World poses cached before the move do not include the new parent, so they are invalidated
    // before activation can read them.
    go.transform().MarkDirty();
    Engine::Current().GetLifecycle().ActivateTree(go);
    return go;
}

GameObject& Scene::CreateObject(std::string objectName, GameObject* parent) {
    return Adopt(std::make_unique<GameObject>(std::move(objectName)), parent);
}

void Scene::AdoptAll(std::vector<std::unique_ptr<GameObject>> trees) {
    std::vector<GameObject*> added;
    for (auto& tree : trees) {
        tree->ForEachInTree([&](GameObject& g) {
            g.scene = this;
            g.activeInHierarchy = g.activeSelf && (!g.parent || g.parent->activeInHierarchy);
        });
        tree->parent = nullptr;
        // Moving the unique_ptr leaves the object where it is, so this pointer stays valid for the
        // activation pass.
        added.push_back(tree.get());
        roots.push_back(std::move(tree));
    }
    for (GameObject* go : added)
        Engine::Current().GetLifecycle().ActivateTree(*go);
}

void Scene::StepSystems(float dt) {
    // By index: a step may make another system, which then steps from the next pass on.
    for (size_t i = 0; i < systems.size(); ++i)
        systems[i]->FixedStep(dt);
    for (size_t i = 0; i < systems.size(); ++i)
        systems[i]->AfterFixedStep();
}

void Scene::DestroyAll() {
    if (Engine::HasCurrent()) {
        auto& life = Engine::Current().GetLifecycle();
        // Rereads the last root on each pass instead of iterating, because destruction changes the
        // list; the loop ends only because DestroyNow takes the root out of it.
        while (!roots.empty())
            life.DestroyNow(*roots.back());
    }
    roots.clear();
    systemIndex.clear();
    systems.clear();
}

} // namespace ec
