#pragma once
// CollectorScript: the scene collector. Code finds the scene objects it works with by name, not by
// references saved with the scene; the collector indexes every object once (Initialize) and answers
// lookups by exact name, by name part, and by name qualified with the root's, the direct parent's or an
// ancestor's name. Its InitProperty... operations fill a reference only while it is empty, so a
// reference the scene already supplies stays.
//
// Enumeration order (which decides the winner among objects of one name): AllObjects() of the engine,
// i.e. the active scene, then the persistent scene (each depth first from its roots, parents before
// children, siblings in order), then the loaded templates in load order (each depth first). Objects
// carrying hide flags are left out. The name index keeps, per name, the first object of that order that
// belongs to a loaded scene; templates are only reached by the qualified lookups, which scan the list.
//
// The indexes are frozen between Initialize calls: objects created later are not found, destroyed ones
// read as empty. All names compare exactly (ordinal, case-sensitive) except where "contains" is said.
// Main thread only.

#include "Engine.h"
#include "toolkit/DLog.h"
#include "toolkit/SingletonBehaviour.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace ec {

class RectTransform;
class Rigidbody;

class CollectorScript : public SingletonBehaviour<CollectorScript> {
    EC_COMPONENT(CollectorScript, SingletonBehaviour<CollectorScript>)

    // The creation hook of every collector runs Init (no duplicate check), so a collector created with a
    // new scene indexes that scene.
    static constexpr SingletonConfig kSingleton{.duplicateCheck = false, .setUp = SingletonSetUp::Initialize};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    static constexpr std::string_view kNotFound =
        "Probably you must Re-initialize Collector through context menu";
    static constexpr std::string_view kAlreadySet = "Already initialized property didnt inited";

    // Every indexed object, in the enumeration order above (the run-time index; not scene data).
    std::vector<Ref<GameObject>> m_allGameObjects;
    // Name -> first object of that name that belongs to a loaded scene.
    std::unordered_map<std::string, Ref<GameObject>> m_allGameObjectsDictionary;

    template <class V>
    void Reflect(V& v) {
        v.Method("Reinitialize", &CollectorScript::Reinitialize);
    }

    // Rebuilds both indexes (for the developer's tooling).
    void Reinitialize() { Initialize(); }

    // ---- lookups
    // ------------------------------------------------------------------------------------------- The indexed
    // object of that name, or null.
    GameObject* GetSceneGameObject(std::string_view _objectNameInScene) const;
    // The first listed object with that name whose root is named _rootName and whose direct parent is named
    // _parentName; a top-level object never matches.
    GameObject* GetSceneGameObject(std::string_view _objectNameInScene, std::string_view _rootName,
                                   std::string_view _parentName) const;
    // The first component of kind T on any listed object. Drops destroyed objects from the list first.
    template <class T>
    T* GetSceneGameObject();
    // The component of kind T on the indexed object of that name, or null.
    template <class T>
    T* GetSceneGameObject(std::string_view _objectNameInScene) const;

    // All listed objects with that name, in list order.
    std::vector<GameObject*> GetSceneGameObjects(std::string_view _objectNameInScene) const;
    template <class T>
    std::vector<T*> GetSceneGameObjects() const;
    template <class T>
    std::vector<T*> GetSceneGameObjects(std::string_view _objectNameInScene) const;
    // All live listed objects whose name contains the text.
    std::vector<GameObject*> GetSceneGameObjectsNameContain(std::string_view _objectNameContainInScene) const;
    // Objects whose name contains _propertyName and that have an ancestor whose name contains _parentName
    // (all of them for an empty _parentName).
    std::vector<GameObject*> FindAllWhereAnyParentIs(std::string_view _propertyName,
                                                     std::string_view _parentName) const;

    // ---- bindings (each writes only an empty reference)
    // ----------------------------------------------------- T is GameObject, Transform, RectTransform,
    // Rigidbody (the plain forms, silent when the reference is set) or any other component kind (the generic
    // form, which traces kAlreadySet when it is set).
    template <class T>
    void InitProperty(Ref<T>& _property, std::string_view _propertyName);
    // The first listed object of exactly that name with an ancestor named _parentName. T is GameObject or a
    // component kind; for a component kind, a reference holding exactly a Transform is searched again.
    template <class T>
    void InitPropertyWhereAnyParentIs(Ref<T>& _property, std::string_view _propertyName,
                                      std::string_view _parentName);
    // The component T of the first object of that name whose root is named _rootName.
    template <class T>
    void InitPropertyWhereRootIs(Ref<T>& _property, std::string_view _propertyName,
                                 std::string_view _rootName);
    // As InitPropertyWhereRootIs, the direct parent also named _parentName.
    template <class T>
    void InitPropertyWhereRootParentIs(Ref<T>& _property, std::string_view _propertyName,
                                       std::string_view _rootName, std::string_view _parentName);

    // The object at the top of go's hierarchy (go itself at the top level).
    static const GameObject& RootOf(const GameObject& go);

protected:
    void Initialize() override;

private:
    static void Trace(std::string_view text) {
        if (isDebug)
            DLog::D<CollectorScript>(text);
    }
    // The first listed object of exactly that name with an ancestor named parentName; null when none.
    GameObject* FirstWithAncestor(std::string_view name, std::string_view parentName) const;
    // The first listed object of exactly that name whose root (and, when given, direct parent) match.
    GameObject* FirstWithRoot(std::string_view name, std::string_view rootName,
                              const std::string_view* parentName) const;
};

// ---- templates
// ----------------------------------------------------------------------------------------------

template <class T>
T* CollectorScript::GetSceneGameObject() {
    std::erase_if(m_allGameObjects, [](const Ref<GameObject>& go) { return !go; });
    for (const Ref<GameObject>& go : m_allGameObjects)
        if (T* t = ReferenceTargetAs<T>(go.Get()))
            return t;
    return nullptr;
}

template <class T>
T* CollectorScript::GetSceneGameObject(std::string_view _objectNameInScene) const {
    GameObject* go = GetSceneGameObject(_objectNameInScene);
    return go ? ReferenceTargetAs<T>(go) : nullptr;
}

template <class T>
std::vector<T*> CollectorScript::GetSceneGameObjects() const {
    std::vector<T*> out;
    for (const Ref<GameObject>& ref : m_allGameObjects)
        if (GameObject* go = ref.Get())
            if (T* t = ReferenceTargetAs<T>(go))
                out.push_back(t);
    return out;
}

template <class T>
std::vector<T*> CollectorScript::GetSceneGameObjects(std::string_view _objectNameInScene) const {
    std::vector<T*> out;
    for (GameObject* go : GetSceneGameObjects(_objectNameInScene))
        if (T* t = ReferenceTargetAs<T>(go))
            out.push_back(t);
    return out;
}

template <class T>
void CollectorScript::InitProperty(Ref<T>& _property, std::string_view _propertyName) {
    constexpr bool plainForm = std::is_same_v<T, GameObject> || std::is_same_v<T, Transform> ||
                               std::is_same_v<T, RectTransform> || std::is_same_v<T, Rigidbody>;
    if (_property) {
        if constexpr (!plainForm)
            Trace(kAlreadySet);
        return;
    }
    _property = GetSceneGameObject<T>(_propertyName);
    if (!_property)
        Trace(kNotFound);
}

template <class T>
void CollectorScript::InitPropertyWhereAnyParentIs(Ref<T>& _property, std::string_view _propertyName,
                                                   std::string_view _parentName) {
    if constexpr (std::is_same_v<T, GameObject>) {
        if (_property)
            return;
        if (GameObject* go = FirstWithAncestor(_propertyName, _parentName))
            _property = go;
    } else {
        // A reference left on a bare transform (a placeholder) counts as not bound yet.
        T* current = _property.Get();
        if (current && typeid(*current) != typeid(Transform))
            return;
        GameObject* go = FirstWithAncestor(_propertyName, _parentName);
        if (!go)
            return;
        _property = ReferenceTargetAs<T>(go);
        if (!_property)
            Trace(kNotFound);
    }
}

template <class T>
void CollectorScript::InitPropertyWhereRootIs(Ref<T>& _property, std::string_view _propertyName,
                                              std::string_view _rootName) {
    if (_property)
        return;
    GameObject* go = FirstWithRoot(_propertyName, _rootName, nullptr);
    if (!go)
        return;
    _property = ReferenceTargetAs<T>(go);
    if (!_property)
        Trace(kNotFound);
}

template <class T>
void CollectorScript::InitPropertyWhereRootParentIs(Ref<T>& _property, std::string_view _propertyName,
                                                    std::string_view _rootName,
                                                    std::string_view _parentName) {
    if (_property)
        return;
    GameObject* go = FirstWithRoot(_propertyName, _rootName, &_parentName);
    if (!go)
        return;
    _property = ReferenceTargetAs<T>(go);
    if (!_property)
        Trace(kNotFound);
}

} // namespace ec
