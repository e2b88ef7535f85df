/*
 * Fills the object list and the name index together, then answers lookups from them. The plain
 * single-name lookup uses the index; the plural and qualified ones walk the list, which costs time
 * in proportion to its size but reaches objects the index leaves out. Both hold references that
 * may have gone empty since the last Initialize, so the lookups test each one before use.
 */
#include "toolkit/CollectorScript.h"

namespace ec {

void CollectorScript::Initialize() {
    // Both are emptied first, so a repeated call rebuilds them; stale names would otherwise win
    // over new objects in try_emplace below.
    m_allGameObjects.clear();
    m_allGameObjectsDictionary.clear();
    for (GameObject* go : AllObjects()) {
        if (go->hideFlags != HideFlags::None)
            continue;
        m_allGameObjects.emplace_back(go);
    }
    for (const Ref<GameObject>& ref : m_allGameObjects) {
        GameObject& go = *ref;
        // Templates belong to no scene: they stay out of the name index (the qualified lookups scan them).
        if (!go.GetScene() || go.GetScene()->Name().empty())
            continue;
        // An existing key is left alone, so of two scene objects with one name the earlier in the
        // list stays indexed.
        m_allGameObjectsDictionary.try_emplace(go.name, ref);
    }
    Trace("CollectorScript is Initialized");
    SetEnabled(true);
}

const GameObject& CollectorScript::RootOf(const GameObject& go) {
    const GameObject* root = &go;
    while (root->Parent())
        root = root->Parent();
    return *root;
}

GameObject* CollectorScript::GetSceneGameObject(std::string_view _objectNameInScene) const {
    auto it = m_allGameObjectsDictionary.find(std::string(_objectNameInScene));
    // A destroyed object gives null just like an unknown name; the list is not searched for
    // another object of that name.
    GameObject* go = it == m_allGameObjectsDictionary.end() ? nullptr : it->second.Get();
    if (!go)
        Trace(kNotFound);
    return go;
}

GameObject* CollectorScript::GetSceneGameObject(std::string_view _objectNameInScene,
                                                std::string_view _rootName,
                                                std::string_view _parentName) const {
    if (GameObject* go = FirstWithRoot(_objectNameInScene, _rootName, &_parentName))
        return go;
    Trace(kNotFound);
    return nullptr;
}

std::vector<GameObject*> CollectorScript::GetSceneGameObjects(std::string_view _objectNameInScene) const {
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& ref : m_allGameObjects)
        if (GameObject* go = ref.Get(); go && go->name == _objectNameInScene)
            out.push_back(go);
    return out;
}

// An empty text is found in every name, so it returns all live listed objects.
std::vector<GameObject*>
CollectorScript::GetSceneGameObjectsNameContain(std::string_view _objectNameContainInScene) const {
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& ref : m_allGameObjects)
        if (GameObject* go = ref.Get(); go && go->name.find(_objectNameContainInScene) != std::string::npos)
            out.push_back(go);
    return out;
}

std::vector<GameObject*> CollectorScript::FindAllWhereAnyParentIs(std::string_view _propertyName,
                                                                  std::string_view _parentName) const {
    std::vector<GameObject*> candidates = GetSceneGameObjectsNameContain(_propertyName);
    if (_parentName.empty())
        return candidates;
    std::vector<GameObject*> out;
    for (GameObject* go : candidates)
        for (const GameObject* up = go->Parent(); up; up = up->Parent())
            if (up->name.find(_parentName) != std::string::npos) {
                // One match is enough: leaving the walk here lists an object once even when
                // several ancestors match. The walk begins at the parent, so the object's own name
                // does not count.
                out.push_back(go);
                break;
            }
    return out;
}

// A namesake without the wanted ancestor does not end the search; the next object of that name is
// tried.
GameObject* CollectorScript::FirstWithAncestor(std::string_view name, std::string_view parentName) const {
    for (const Ref<GameObject>& ref : m_allGameObjects) {
        GameObject* go = ref.Get();
        if (!go || go->name != name)
            continue;
        for (const GameObject* up = go->Parent(); up; up = up->Parent())
            if (up->name == parentName)
                return go;
    }
    return nullptr;
}

GameObject* CollectorScript::FirstWithRoot(std::string_view name, std::string_view rootName,
                                           const std::string_view* parentName) const {
    for (const Ref<GameObject>& ref : m_allGameObjects) {
        GameObject* go = ref.Get();
        // A top-level object is its own root, so with no parent name given it matches when its
        // name equals both name and rootName.
        if (!go || go->name != name || RootOf(*go).name != rootName)
            continue;
        // Null means the parent is not tested, whereas a pointer to an empty name still requires a
        // parent bearing that name.
        if (parentName && (!go->Parent() || go->Parent()->name != *parentName))
            continue;
        return go;
    }
    return nullptr;
}

} // namespace ec
