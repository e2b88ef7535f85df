#pragma once
// GameObject: a named node of a scene with a Transform, ordered children it owns, components it owns, a
// layer (0..31), a tag and an active-self flag. It is active in the hierarchy when it and all its ancestors
// are active. Objects outside any scene are templates: inert trees that receive no hooks and are copied
// by Instantiate (Engine.h).

#include "Component.h"
#include "Transform.h"
#include "TypeInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ec {

class Scene;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() const { return *transformComponent; }
    int Layer() const { return layer; }
    void SetLayer(int value);

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Runs OnEnable/OnDisable (and the first Awake) of everything whose activity changes, at once.
    void SetActive(bool value);

    // The scene it lives in; null for templates and objects not yet placed.
    Scene* GetScene() const { return scene; }
    bool IsTemplate() const { return scene == nullptr; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    GameObject* Parent() const { return parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // Slash-separated names from the scene's top level, e.g. "MainCanvas/TapToStartPanel/Button".
    std::string Path() const;

    template <class T>
    T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first, the object itself first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The object itself, then its parent, and so on up.
    template <class T>
    T* GetComponentInParent() const;

    template <class T>
    T& AddComponent();
    Component& AddComponent(const TypeInfo& type);
    // Appends an unplaced object as the last child of this object, which must belong to no scene (an
    // importer building an inert template tree uses it). Returns the child.
    GameObject& AdoptChild(std::unique_ptr<GameObject> child);

    // Depth first, this object first (the order of every tree walk in the engine).
    template <class Fn>
    void ForEachInTree(Fn&& fn, bool includeInactive = true);

    // Static look-ups over the loaded scenes: the first active object with this name, or with this path.
    static GameObject* Find(std::string_view nameOrPath);

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Lifecycle;
    friend class Cloner;
    friend class FileLoader;

    Transform* transformComponent = nullptr;
    GameObject* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroying = false;

    Component& Attach(std::unique_ptr<Component> c);
};

// ---- templates
// ----------------------------------------------------------------------------------------------

namespace detail {
// The component as a T, or null. A type with its own type information is recognised by walking the chain of
// registered bases (a few pointer comparisons); interfaces such as the pointer handlers go through
// dynamic_cast, which compares type names and costs far more on every object a look-up passes.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (DeclaresTypeInfo<T>) {
        const TypeInfo* want = &TypeOf<T>();
        for (const TypeInfo* t = &c->Type(); t; t = t->base)
            if (t == want)
                return static_cast<T*>(c);
        return nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
} // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>)
        return transformComponent;
    for (const auto& c : components)
        if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->destroying)
            return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components)
        if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->destroying)
            out.push_back(t);
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy && scene)
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (const auto& child : children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->ForEachInTree(
        [&](GameObject& go) {
            if (includeInactive || go.activeInHierarchy || !go.scene)
                go.GetComponents(out);
        },
        includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parent)
        if (T* t = go->GetComponent<T>())
            return t;
    return nullptr;
}

template <class T>
T& GameObject::AddComponent() {
    return static_cast<T&>(Attach(std::make_unique<T>()));
}

template <class Fn>
void GameObject::ForEachInTree(Fn&& fn, bool includeInactive) {
    if (!includeInactive && !activeSelf)
        return;
    fn(*this);
    // Depth first without recursion (a hierarchy may be deeper than the call stack allows), by index: the
    // callback may add children.
    std::vector<std::pair<GameObject*, size_t>> path{{this, 0}};
    while (!path.empty()) {
        auto [go, next] = path.back();
        if (next == go->children.size()) {
            path.pop_back();
            continue;
        }
        ++path.back().second;
        GameObject* child = go->children[next].get();
        if (!includeInactive && !child->activeSelf)
            continue;
        fn(*child);
        path.push_back({child, 0});
    }
}

template <class T>
T* ReferenceTargetAs(GameObject* go) {
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>)
        return go;
    else
        return go->GetComponent<T>();
}

} // namespace ec
