/*
 * Runs component hooks in order and takes objects apart. Activation sets the hierarchy flags,
 * calls Awake and OnEnable and queues Start; RunStarts later sets `started`, without which RunList
 * passes a component over. Destruction is either immediate (DestroyNow) or queued with a time and
 * carried out by FlushDestroyed. Because a hook can change the objects being walked, tree walks
 * collect ids first and resolve them again before use. Removed components leave null holes in the
 * hook lists, which FlushDestroyed closes, so it must not run inside a list walk.
 */
#include "Lifecycle.h"

#include "Engine.h"
#include "Log.h"

#include <algorithm>

namespace ec {

namespace {
// The one exception boundary of every hook.
template <class Fn>
void Guarded(const char* hook, Component& c, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        // The exception ends here, so the caller's loop goes on with the next component.
        Engine::ReportException(hook, &c, e);
    }
}

// The positions match hookLists and Component::listIndex, and the list numbers that RunUpdate (0),
// RunLateUpdate (1) and RunFixedUpdate (2) pass; reorder them together.
constexpr uint32_t kListHooks[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
} // namespace

// Lends the id lists out like a stack: a walk that starts inside a hook of another walk gets the
// next list, and the destructor hands it back. Borrows must end in reverse order, which scoped
// locals ensure.
class Lifecycle::BorrowedIds {
public:
    explicit BorrowedIds(Lifecycle& l) : owner(l) {
        if (owner.idListsInUse == owner.idLists.size())
            owner.idLists.emplace_back();
        ids = &owner.idLists[owner.idListsInUse++];
        ids->clear();
    }
    ~BorrowedIds() { --owner.idListsInUse; }
    BorrowedIds(const BorrowedIds&) = delete;
    BorrowedIds& operator=(const BorrowedIds&) = delete;
    std::vector<ObjectId>& operator*() { return *ids; }

private:
    Lifecycle& owner;
    std::vector<ObjectId>* ids;
};

void Lifecycle::Awaken(Component& c) {
    c.awoken = true;
    ++awakeCount;
    uint32_t hooks = c.GetTypeInfo().hooks;
    for (int i = 0; i < 3; ++i)
        if (hooks & kListHooks[i]) {
            // The slot is remembered so that Forget can clear it without searching the list.
            c.listIndex[i] = static_cast<int32_t>(hookLists[i].size());
            hookLists[i].push_back(&c);
        }
}

void Lifecycle::Forget(Component& c) {
    if (!c.awoken)
        return;
    for (int i = 0; i < 3; ++i)
        if (c.listIndex[i] >= 0) {
            // The slot is nulled, not erased: RunList may be in the middle of this list, and
            // erasing would shift the components it has yet to reach.
            hookLists[i][static_cast<size_t>(c.listIndex[i])] = nullptr;
            c.listIndex[i] = -1;
            listsHaveHoles = true;
        }
    c.awoken = false;
    --awakeCount;
}

void Lifecycle::ActivateTree(GameObject& root) {
    // Flags first for the whole tree, so hooks see a consistent hierarchy.
    BorrowedIds borrowed(*this);
    std::vector<ObjectId>& ids = *borrowed;
    root.ForEachInTree([&](GameObject& go) {
        // Reads the parent's flag as already updated, so the walk must reach a parent before its
        // children.
        bool active = go.activeSelf && (!go.parent || go.parent->activeInHierarchy);
        go.activeInHierarchy = active;
        if (active)
            for (auto& c : go.components)
                ids.push_back(c->Id());
    });
    // Awake then OnEnable, component by component; hooks may destroy or deactivate what follows.
    for (ObjectId id : ids) {
        auto* c = static_cast<Component*>(Object::Resolve(id));
        if (!c || c->destroying || !c->owner->activeInHierarchy)
            continue;
        if (!c->awoken) {
            Awaken(*c);
            Guarded("Awake", *c, [&] { c->Awake(); });
            // Awake may have destroyed the component or switched its object off, so the id is
            // resolved again before `c` is touched.
            if (!Object::Resolve(id) || !c->owner->activeInHierarchy)
                continue;
        }
        if (c->enabledFlag && !c->enableCalled)
            EnableComponent(*c);
    }
}

// Does nothing before Awake or when already enabled. The flag is set ahead of the hook, so a
// nested call from OnEnable returns at once, and `startQueued` keeps a component switched off and
// on again before its Start from being queued twice.
void Lifecycle::EnableComponent(Component& c) {
    if (c.enableCalled || !c.awoken)
        return;
    c.enableCalled = true;
    if (!c.started && !c.startQueued) {
        c.startQueued = true;
        startQueue.push_back(c.Id());
    }
    Guarded("OnEnable", c, [&] { c.OnEnable(); });
}

void Lifecycle::DisableComponent(Component& c) {
    if (!c.enableCalled)
        return;
    c.enableCalled = false;
    Guarded("OnDisable", c, [&] { c.OnDisable(); });
}

// Unlike DeactivateTree this leaves the hierarchy flags alone and takes in all components of the
// tree; DisableComponent passes over those that are not enabled.
void Lifecycle::DisableTreeHooks(GameObject& root) {
    BorrowedIds borrowed(*this);
    std::vector<ObjectId>& ids = *borrowed;
    root.ForEachInTree([&](GameObject& go) {
        for (auto& c : go.components)
            ids.push_back(c->Id());
    });
    for (ObjectId id : ids)
        if (auto* c = static_cast<Component*>(Object::Resolve(id))) {
            if (c->routineCount > 0)
                routines.StopOwnedBy(id);
            DisableComponent(*c);
        }
}

void Lifecycle::DeactivateTree(GameObject& root) {
    BorrowedIds borrowed(*this);
    std::vector<ObjectId>& ids = *borrowed;
    root.ForEachInTree([&](GameObject& go) {
        bool active = go.activeSelf && (!go.parent || go.parent->activeInHierarchy);
        // Only objects that go from active to inactive count; a child that was already off gets no
        // second OnDisable.
        if (go.activeInHierarchy && !active)
            for (auto& c : go.components)
                ids.push_back(c->Id());
        go.activeInHierarchy = active;
    });
    for (ObjectId id : ids)
        if (auto* c = static_cast<Component*>(Object::Resolve(id))) {
            if (c->routineCount > 0)
                routines.StopOwnedBy(id);
            DisableComponent(*c);
        }
}

void Lifecycle::QueueDestroy(Object& obj, double atTime) {
    destroyQueue.push_back({obj.Id(), atTime});
}

void Lifecycle::DestroyNow(GameObject& go) {
    if (go.destroying)
        return;
    // Marking the whole tree before any hook runs makes a nested DestroyNow on one of its objects
    // return at once, instead of freeing a part of the tree still in use here.
    go.ForEachInTree([](GameObject& g) { g.destroying = true; });
    DisableTreeHooks(go);
    // Destroy hooks of everything that woke up, children after their parents.
    std::vector<ObjectId> ids;
    go.ForEachInTree([&](GameObject& g) {
        for (auto& c : g.components)
            if (c->awoken)
                ids.push_back(c->Id());
    });
    for (ObjectId id : ids)
        if (auto* c = static_cast<Component*>(Object::Resolve(id))) {
            c->destroying = true;
            Guarded("OnDestroy", *c, [&] { c->OnDestroy(); });
        }
    go.ForEachInTree([&](GameObject& g) {
        for (auto& c : g.components)
            Forget(*c);
    });
    // Unlink and free.
    std::unique_ptr<GameObject> node;
    // Ownership moves to `node` before the empty slot is erased, so the object is out of its
    // parent's or scene's list by the time node.reset() runs its destructor.
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &go; });
        if (it != list.end()) {
            node = std::move(*it);
            list.erase(it);
        }
    };
    if (go.parent)
        take(go.parent->children);
    else if (go.scene)
        take(go.scene->roots);
    node.reset();
}

void Lifecycle::DestroyNow(Component& c) {
    if (c.destroying)
        return;
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("Destroy: a Transform cannot be removed from its GameObject; destroy the object instead");
        return;
    }
    // Set before the hooks, so a hook that destroys this same component again gets no further than
    // the check at the top.
    c.destroying = true;
    if (c.routineCount > 0)
        routines.StopOwnedBy(c.Id());
    DisableComponent(c);
    if (c.awoken)
        Guarded("OnDestroy", c, [&] { c.OnDestroy(); });
    Forget(c);
    auto& list = c.owner->components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end())
        list.erase(it);
}

void Lifecycle::RunStarts() {
    // Components enabled during a Start get theirs in the same pass.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        auto* c = static_cast<Component*>(Object::Resolve(startQueue[i]));
        if (!c)
            continue;
        // Cleared before the checks: a component that was switched off before its Start is dropped
        // here, and its next EnableComponent can queue it again.
        c->startQueued = false;
        if (c->started || c->destroying || !c->IsActiveAndEnabled() || !c->enableCalled)
            continue;
        c->started = true;
        Guarded("Start", *c, [&] { c->Start(); });
    }
    startQueue.clear();
}

template <class Hook>
void Lifecycle::RunList(int list, const char* hookName, Hook hook) {
    auto& l = hookLists[list];
    // Components added during the walk wait for their Start on the next frame.
    for (size_t i = 0, n = l.size(); i < n; ++i) {
        // Null marks a component forgotten since the last compaction, perhaps by an earlier hook
        // of this walk. Indexing also survives a hook that adds components and makes the list
        // reallocate.
        Component* c = l[i];
        if (!c || !c->started || !c->enableCalled)
            continue;
        Guarded(hookName, *c, [&] { hook(*c); });
    }
}

void Lifecycle::RunFixedUpdate() {
    RunList(2, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
}
void Lifecycle::RunUpdate() {
    RunList(0, "Update", [](Component& c) { c.Update(); });
}
void Lifecycle::RunLateUpdate() {
    RunList(1, "LateUpdate", [](Component& c) { c.LateUpdate(); });
}

void Lifecycle::FlushDestroyed(double now) {
    if (!destroyQueue.empty()) {
        std::vector<PendingDestroy> due;
        // Due entries are taken out before anything is destroyed, since a hook may call
        // QueueDestroy and change the queue; what it adds waits for the next flush. An entry for
        // time 5.0 stays at 4.9 and goes at 5.0.
        std::erase_if(destroyQueue, [&](const PendingDestroy& p) {
            if (p.at > now)
                return false;
            due.push_back(p);
            return true;
        });
        // Re-resolve each id: an earlier removal may have taken this one with it.
        for (const auto& p : due) {
            Object* o = Object::Resolve(p.id);
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyNow(*c);
        }
    }
    if (listsHaveHoles)
        CompactLists();
}

// Closes the holes in place and keeps the order. [A, null, B] becomes [A, B], and B's listIndex
// drops from 2 to 1; without that update Forget would clear the wrong slot.
void Lifecycle::CompactLists() {
    for (int i = 0; i < 3; ++i) {
        auto& l = hookLists[i];
        size_t w = 0;
        for (size_t r = 0; r < l.size(); ++r)
            if (l[r]) {
                l[r]->listIndex[i] = static_cast<int32_t>(w);
                l[w++] = l[r];
            }
        l.resize(w);
    }
    listsHaveHoles = false;
}

// Reaches disabled components too, as long as they are awake; CallPause asks for active and
// enabled ones. The index loop allows for hooks that add components.
void Lifecycle::CallQuit() {
    for (Scene* s : Engine::Current().LoadedScenes())
        s->ForEachObject([](GameObject& go) {
            for (size_t i = 0; i < go.components.size(); ++i) {
                Component& c = *go.components[i];
                if (c.awoken)
                    Guarded("OnApplicationQuit", c, [&] { c.OnApplicationQuit(); });
            }
        });
}

void Lifecycle::CallPause(bool paused) {
    for (Scene* s : Engine::Current().LoadedScenes())
        s->ForEachObject([&](GameObject& go) {
            for (size_t i = 0; i < go.components.size(); ++i) {
                Component& c = *go.components[i];
                if (c.awoken && c.IsActiveAndEnabled())
                    Guarded("OnApplicationPause", c, [&] { c.OnApplicationPause(paused); });
            }
        });
}

} // namespace ec
