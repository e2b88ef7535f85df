#pragma once
// Singleton<T>: the plain single-instance base. The first component of the class to be created registers
// itself as T::Instance() (no lazy lookup); a later copy removes its scene object at the end of the frame,
// silently. Every component that stays calls its Initialize() from its creation hook.

#include "Engine.h"

namespace ec {

template <class T>
class Singleton : public Behaviour {
public:
    // Reflection glue of an abstract base (EC_COMPONENT is for concrete types).
    using Super = Behaviour;
    static constexpr const char* kTypeName = "Singleton";

    static Ref<T> Instance() { return instance; }

protected:
    virtual void Initialize() = 0;

    void Awake() override {
        if (!instance) {
            instance = static_cast<T*>(this);
        } else if (instance.Get() != this) {
            Destroy(gameObject());
            return;
        }
        Initialize();
    }

private:
    template <class>
    friend struct TypeInfoBuilder;

    static inline Ref<T> instance;
};

} // namespace ec
