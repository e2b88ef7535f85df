#pragma once
// Lifecycle: the engine's bookkeeping of component hooks across all loaded scenes: which components are
// awake, the per-hook lists in load and instantiation order, the first-frame queue and the destruction
// queue, and the routines. Every hook call goes through one exception boundary (Engine::ReportException).

#include "GameObject.h"
#include "Routine.h"

#include <deque>
#include <vector>

namespace ec {

class Lifecycle {
public:
    // Creation and enable hooks for what became active in the tree; updates activeInHierarchy.
    void ActivateTree(GameObject& root);
    // Disable hooks and routine stops for what became inactive in the tree.
    void DeactivateTree(GameObject& root);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);

    void QueueDestroy(Object& obj, double atTime);
    void DestroyNow(GameObject& go);
    void DestroyNow(Component& c);

    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed(double now);
    void CallQuit();
    void CallPause(bool paused);

    RoutineScheduler& Routines() { return routines; }
    size_t AwakeCount() const { return awakeCount; }

private:
    std::vector<Component*> hookLists[3]; // update, late update, fixed update; null where removed
    std::vector<ObjectId> startQueue;
    struct PendingDestroy {
        ObjectId id;
        double at;
    };
    std::vector<PendingDestroy> destroyQueue;
    RoutineScheduler routines;
    size_t awakeCount = 0;
    bool listsHaveHoles = false;
    // Component ids that a tree walk collects before calling hooks. A hook may switch another tree on or
    // off meanwhile, so each nesting level borrows its own list; the lists keep their capacity from call
    // to call (a pooled object is switched on and off often). A deque keeps the outer lists in place.
    std::deque<std::vector<ObjectId>> idLists;
    size_t idListsInUse = 0;
    class BorrowedIds;

    void Awaken(Component& c);
    void Forget(Component& c);
    void DisableTreeHooks(GameObject& go);
    void CompactLists();
    template <class Hook>
    void RunList(int list, const char* hookName, Hook hook);
};

} // namespace ec
