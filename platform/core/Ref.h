#pragma once
// Ref<T>: a handle to an engine object that reads as empty once its target is destroyed. Code keeps Refs,
// never raw pointers, across frames. Using an empty Ref through -> or * throws NullReferenceError naming
// the type that is missing. Comparing two Refs compares what they point at, so every empty Ref is equal.

#include "Object.h"
#include "TypeName.h"

#include <cstddef>
#include <type_traits>

namespace ec {

// The untyped part, which reflection walks use to re-point handles when a tree is copied.
class RefBase {
public:
    ObjectId Id() const { return id; }
    void SetId(ObjectId newId) { id = newId; }
    Object* GetObject() const { return Object::Resolve(id); }

protected:
    ObjectId id;
};

[[noreturn]] void ThrowNullReference(const std::string& typeName);

template <class T>
class Ref : public RefBase {
public:
    using Target = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { id = p ? static_cast<const Object*>(p)->Id() : ObjectId{}; }
    Ref(T& p) { id = static_cast<const Object&>(p).Id(); }
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) { id = other.Id(); }

    // Null when the target is gone.
    T* Get() const { return static_cast<T*>(Object::Resolve(id)); }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset() { id = {}; }

    // A handle of a derived type when the target is one, empty otherwise.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    T& Checked() const {
        T* p = Get();
        if (!p)
            ThrowNullReference(TypeNameOf<T>());
        return *p;
    }
};

} // namespace ec
