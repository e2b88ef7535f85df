#pragma once
// ScriptString<T>: a named reference to a script component of class T, kept in MonoString's m_value.
// Made from a MonoString (name and reference copied); Value() gives the reference as a T, empty when it is
// empty or of another class. Binding by name looks for a T on the named object, so an object with
// several behaviours binds the one of the right class.

#include "toolkit/MonoString.h"

namespace ec {

template <class T>
struct ScriptString : MonoString {
    ScriptString() = default;
    explicit ScriptString(const MonoString& from) : MonoString(from) {}

    Ref<T> Value() const { return MonoString::Value<T>(); }

    void LoadByName() {
        Bind([&](Ref<T>& typed) { named::LoadByName(m_nameOfObject, typed); });
    }
    void LoadByRootChildName(const std::string& rootName) {
        Bind([&](Ref<T>& typed) { named::LoadByRootChildName(m_nameOfObject, typed, rootName); });
    }
    void LoadByParentChildName(const std::string& parentName) {
        Bind([&](Ref<T>& typed) { named::LoadByParentChildName(m_nameOfObject, typed, parentName); });
    }

private:
    // Binds through a typed reference so the search asks for a T; a set m_value is left alone.
    template <class Fn>
    void Bind(Fn&& fn) {
        if (m_value)
            return;
        Ref<T> typed;
        fn(typed);
        if (typed)
            m_value = typed.Get();
    }
};

} // namespace ec
