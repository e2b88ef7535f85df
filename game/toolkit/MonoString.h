#pragma once
// MonoString: a named reference to a script component, any behaviour of the game's own classes (see
// NamedReference.h). Its reference is the field m_value; Value<T>() reads it as a T, empty when it is
// empty or of another class. ScriptString<T> is the typed form.

#include "toolkit/NamedReference.h"

namespace ec {

struct MonoString : NamedReference {
    Ref<Behaviour> m_value;

    template <class V>
    void Reflect(V& v) {
        v.Field("m_nameOfObject", m_nameOfObject);
        v.Field("m_value", m_value);
    }

    template <class T>
    Ref<T> Value() const {
        return m_value.As<T>();
    }

    GameObject* TargetObject() const { return named::OwnerOf(m_value); }
    void SaveName() { named::SaveName(m_nameOfObject, m_value); }
    void LoadByName() { named::LoadByName(m_nameOfObject, m_value); }
    void LoadByRootChildName(const std::string& rootName) {
        named::LoadByRootChildName(m_nameOfObject, m_value, rootName);
    }
    void LoadByParentChildName(const std::string& parentName) {
        named::LoadByParentChildName(m_nameOfObject, m_value, parentName);
    }
};

} // namespace ec
