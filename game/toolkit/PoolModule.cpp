/*
 * Hands out copies of registered prefabs and takes them back for reuse, with the name including
 * "(Clone)" as the key to both the registry and the queues. A prefab has to be registered before
 * Get or Pool accepts its name. Get prefers a live queued copy and otherwise instantiates one;
 * Pool queues the object and deactivates it. The private helpers look names up unchecked, so they
 * depend on the checks Get and Pool make first.
 */
#include "toolkit/PoolModule.h"

#include "Log.h"
#include "toolkit/BoolText.h"
#include "toolkit/DLog.h"

namespace ec {

namespace {
constexpr std::string_view kCloneSuffix = "(Clone)";

bool HasCloneSuffix(std::string_view name) {
    return name.find(kCloneSuffix) != std::string_view::npos;
}

} // namespace

void PoolModule::RegisterPrefab(GameObject* prefab) {
    if (!prefab) {
        Log::Error("RegisterPrefab: the prefab is missing");
        return;
    }
    if (isDebug)
        DLog::D<PoolModule>("RegisterPrefab " + prefab->name);
    // The suffix is appended below, so "Ball(Clone)" would be stored as "Ball(Clone)(Clone)", a
    // key that Get("Ball(Clone)") does not look up.
    if (HasCloneSuffix(prefab->name)) {
        Log::Error("Make sure you are adding prefab without (Clone) postfix here. What was passed: " +
                   prefab->name);
        return;
    }
    if (!*prefabRegistry)
        prefabRegistry->emplace();
    std::string name = prefab->name + std::string(kCloneSuffix);
    // A new name gets an empty slot here; a slot whose prefab is gone is also empty and can be
    // filled again.
    Ref<GameObject>& slot = (**prefabRegistry)[name];
    // A name holds one template: a live one keeps its place, so queued copies never change template.
    if (slot && slot.Get() != prefab) {
        Log::Errorf("RegisterPrefab: {} is already registered by another prefab; {} was not registered", name,
                    prefab->Path());
        return;
    }
    slot = prefab;
}

GameObject* PoolModule::Get(const GameObject* go) {
    return go ? Get(go->name) : nullptr;
}

GameObject* PoolModule::Get(std::string goName) {
    bool hasSuffix = HasCloneSuffix(goName);
    if (isDebug)
        DLog::D<PoolModule>(fmt::format("Get {0}, {1}", goName, BoolText(hasSuffix)));
    // "Ball" and "Ball(Clone)" thus lead to the same queue, so a prefab's name and a copy's name
    // both work.
    if (!hasSuffix)
        goName += kCloneSuffix;
    if (!IsPrefabRegistryContainsGameObject(goName))
        return nullptr;
    MakeSurePoolIsInitialized();
    // Tests for the key before GetFromPool dereferences it; a queue with no live copy left falls
    // through to a new instance.
    if (!IsFirstOccuranceInPool(goName))
        if (GameObject* queued = GetFromPool(goName))
            return queued;
    return InstantiateNew(goName);
}

void PoolModule::Pool(GameObject* go) {
    if (!go)
        return;
    if (isDebug)
        DLog::D<PoolModule>("Pool " + go->name);
    // The name is used as it stands, so a copy renamed to something unregistered is refused and
    // stays active.
    if (!IsPrefabRegistryContainsGameObject(go->name))
        return;
    MakeSurePoolIsInitialized();
    if (IsFirstOccuranceInPool(go->name))
        AddFirstKey(go->name, *go);
    else
        AddToExistingPool(go->name, *go);
    go->SetActive(false);
}

// Empties the registry as well, so prefabs must be registered again before the next Get or Pool.
// Copies currently handed out are not touched; with false, queued ones also survive, inactive and
// no longer tracked.
void PoolModule::Clear(bool isDestroyPoolGOs) {
    if (isDebug)
        DLog::D<PoolModule>(fmt::format("Clear {0}", BoolText(isDestroyPoolGOs)));
    prefabRegistry->emplace();
    if (*pool && isDestroyPoolGOs)
        for (auto& [name, queue] : **pool)
            for (const Ref<GameObject>& copy : queue)
                if (copy)
                    Destroy(copy.Get());
    pool->emplace();
}

bool PoolModule::IsPrefabRegistryContainsGameObject(std::string_view name) {
    if (isDebug)
        DLog::D<PoolModule>("IsPrefabRegistryContainsGameObject " + std::string(name));
    if (*prefabRegistry && (*prefabRegistry)->contains(name))
        return true;
    Log::Error("Please Register(" + std::string(name) + ") prefab before use it in pool system");
    return false;
}

void PoolModule::MakeSurePoolIsInitialized() {
    if (isDebug)
        DLog::D<PoolModule>("MakeSurePoolIsInitialized");
    if (!*pool)
        pool->emplace();
}

// True means that no queue exists under the name, not that it is empty: a drained queue keeps its
// key, and later copies go through AddToExistingPool.
bool PoolModule::IsFirstOccuranceInPool(std::string_view name) {
    if (isDebug)
        DLog::D<PoolModule>("IsFirstOccuranceInPool " + std::string(name));
    return !(*pool)->contains(name);
}

void PoolModule::AddFirstKey(const std::string& name, GameObject& go) {
    if (isDebug)
        DLog::D<PoolModule>("AddFirstKey " + name);
    (*pool)->emplace(name, std::deque<Ref<GameObject>>{&go});
}

void PoolModule::AddToExistingPool(const std::string& name, GameObject& go) {
    if (isDebug)
        DLog::D<PoolModule>("AddToExistingPool " + name);
    (*pool)->find(name)->second.push_back(&go);
}

GameObject* PoolModule::InstantiateNew(const std::string& name) {
    if (isDebug)
        DLog::D<PoolModule>("InstantiateNew " + name);
    GameObject* prefab = (*prefabRegistry)->find(name)->second.Get();
    if (!prefab) {
        Log::Errorf("PoolModule: the prefab registered as {} is gone; register it again", name);
        return nullptr;
    }
    const Transform& t = prefab->transform();
    GameObject& copy = Instantiate(*prefab, t.Position(), t.Rotation());
    // A template kept inactive still yields an active copy, matching what GetFromPool returns.
    copy.SetActive(true);
    return &copy;
}

// Oldest copy first: from a queue of a vanished copy, B and C, it returns B and leaves C. Only the
// active state is changed here, so the caller has to reset position and any other state left from
// earlier use.
GameObject* PoolModule::GetFromPool(const std::string& name) {
    auto& queue = (*pool)->find(name)->second;
    // Copies that went with their scene are dropped on the way.
    while (!queue.empty()) {
        GameObject* copy = queue.front().Get();
        queue.pop_front();
        if (copy) {
            copy->SetActive(true);
            return copy;
        }
    }
    return nullptr;
}

} // namespace ec
