#pragma once
// PoolModule: recycles copies of templates instead of making and removing them. A copy that is no longer
// needed is handed back with Pool (deactivated and queued under its name); the next Get of that template
// reactivates the oldest queued copy, or makes a new one when none waits.
//
// Everything is keyed by the copy's name: a template Coin is registered as "Coin(Clone)", the name every
// copy of it gets, and a returned copy is recognised by that name (one renamed since cannot come back).
// Registering a second template under a name already taken is refused with an error line unless the first
// one is gone (then the new one takes its place); registering the same template again changes nothing.
//
// The state is class-wide and outlives scene changes (one engine), while templates and copies belong to
// scenes: copies that have gone with their scene are passed over when a queue is read, and a template that
// has gone is reported. The pool does not track live copies, nor check a copy handed back twice.

#include "Engine.h"
#include "toolkit/EngineLocal.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ec {

class PoolModule {
public:
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    using Registry = std::map<std::string, Ref<GameObject>, std::less<>>;
    using Queues = std::map<std::string, std::deque<Ref<GameObject>>, std::less<>>;

    // Templates by copy name; absent until the first RegisterPrefab or Clear.
    static inline EngineLocal<std::optional<Registry>> prefabRegistry;
    // Inactive copies waiting, first in first out, by copy name; a queue stays once made, maybe empty.
    static inline EngineLocal<std::optional<Queues>> pool;

    static void RegisterPrefab(GameObject* prefab);
    // A live, active copy of the template named like `go` (template or copy name), or null.
    static GameObject* Get(const GameObject* go);
    static GameObject* Get(std::string goName);
    // Deactivates and queues a copy named like a registered template's copies; others are left untouched.
    static void Pool(GameObject* go);
    // Forgets every template and queued copy; with isDestroyPoolGOs the queued copies leave the scene too.
    static void Clear(bool isDestroyPoolGOs);

private:
    static bool IsPrefabRegistryContainsGameObject(std::string_view name);
    static void MakeSurePoolIsInitialized();
    static bool IsFirstOccuranceInPool(std::string_view name);
    static void AddFirstKey(const std::string& name, GameObject& go);
    static void AddToExistingPool(const std::string& name, GameObject& go);
    static GameObject* InstantiateNew(const std::string& name);
    static GameObject* GetFromPool(const std::string& name);
};

} // namespace ec
