#pragma once
// EngineLocal<T>: class-wide state that lives as long as one engine. The value starts afresh (T{}) the
// first time it is used under an engine other than the one that last used it, so state such as a
// manager's "initialised" flag or a routine registry never leaks from one run (or test) into the next,
// while a scene change within the same engine keeps it.

#include "Engine.h"

#include <cstdint>

namespace ec {

template <class T>
class EngineLocal {
public:
    T& Get() {
        uint64_t current = Engine::Current().Serial();
        if (current != serial) {
            value = T{};
            serial = current;
        }
        return value;
    }
    T& operator*() { return Get(); }
    T* operator->() { return &Get(); }

private:
    T value{};
    uint64_t serial = 0;
};

} // namespace ec
