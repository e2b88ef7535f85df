#pragma once
// NamedReference: the base of the named references, small records that pair a scene object's name
// (m_nameOfObject) with the typed reference it resolves to. NamedReferenceOf<T> is the common form whose
// reference is the field `Value`; each record type (GameObjectString, ButtonString, ...) derives from it
// and adds its accessors. The records are plain scene data held by value in other components: in a file
// {"m_nameOfObject": "PlayButton", "Value": "Canvas/PlayButton"} (either part may be left out).
//
// Every record offers the same four passes, which the DataTypes walks apply to all the records of a
// component: SaveName (the name follows the bound target), LoadByName, LoadByRootChildName and
// LoadByParentChildName (bind an empty reference through the scene collector; a record with an empty name,
// or a scene without a collector, binds nothing). Binding never replaces a reference that is set.

#include "toolkit/CollectorScript.h"

#include <string>
#include <type_traits>

namespace ec {

struct NamedReference {
    std::string m_nameOfObject;
};

template <class F>
concept IsNamedReference = std::is_base_of_v<NamedReference, F>;

namespace named {

// The object the reference's target sits on (the target itself for a scene object), or null.
template <class T>
GameObject* OwnerOf(const Ref<T>& ref) {
    T* target = ref.Get();
    if constexpr (std::is_same_v<T, GameObject>)
        return target;
    else
        return target ? &target->gameObject() : nullptr;
}

template <class T>
void SaveName(std::string& name, const Ref<T>& ref) {
    if (GameObject* go = OwnerOf(ref))
        name = go->name;
}

template <class T>
void LoadByName(const std::string& name, Ref<T>& ref) {
    if (name.empty())
        return;
    if (Ref<CollectorScript> collector = CollectorScript::Instance())
        collector->InitProperty(ref, name);
}

template <class T>
void LoadByRootChildName(const std::string& name, Ref<T>& ref, const std::string& rootName) {
    if (name.empty())
        return;
    if (Ref<CollectorScript> collector = CollectorScript::Instance())
        collector->InitPropertyWhereRootIs(ref, name, rootName);
}

template <class T>
void LoadByParentChildName(const std::string& name, Ref<T>& ref, const std::string& parentName) {
    if (name.empty())
        return;
    if (Ref<CollectorScript> collector = CollectorScript::Instance())
        collector->InitPropertyWhereAnyParentIs(ref, name, parentName);
}

} // namespace named

template <class T>
struct NamedReferenceOf : NamedReference {
    using Target = T;

    Ref<T> Value;

    template <class V>
    void Reflect(V& v) {
        v.Field("m_nameOfObject", m_nameOfObject);
        v.Field("Value", Value);
    }

    GameObject* TargetObject() const { return named::OwnerOf(Value); }
    void SaveName() { named::SaveName(m_nameOfObject, Value); }
    void LoadByName() { named::LoadByName(m_nameOfObject, Value); }
    void LoadByRootChildName(const std::string& rootName) {
        named::LoadByRootChildName(m_nameOfObject, Value, rootName);
    }
    void LoadByParentChildName(const std::string& parentName) {
        named::LoadByParentChildName(m_nameOfObject, Value, parentName);
    }
};

} // namespace ec
