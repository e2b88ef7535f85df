#pragma once
// OnChangeBool<T>: a polled observable. Each Update reads Value(); when the result differs from the value
// seen last (cachedValue, kept with the scene), it is stored and handed to onChangeEvent. Nothing happens
// until both callbacks are set. The game manager declares it as GameManager::OnChangeBool.

#include <functional>

namespace ec {

template <class T>
class OnChangeBool {
public:
    std::function<void(T)> onChangeEvent;
    std::function<T()> Value;

    void Update() {
        if (!Value || !onChangeEvent)
            return;
        T value = Value();
        if (value == cachedValue)
            return;
        cachedValue = value;
        onChangeEvent(value);
    }

    const T& CachedValue() const { return cachedValue; }

    template <class V>
    void Reflect(V& v) {
        v.Field("cachedValue", cachedValue);
    }

private:
    T cachedValue{};
};

} // namespace ec
