#pragma once
// CanvasEvent<Args...>: the event of a control (a button's click, a slider's new value). It holds two
// kinds of listeners: run-time listeners added by code (std::function, never written to scene data nor
// copied by Instantiate, since they usually capture the object that added them) and persistent calls
// written in scene data (object + operation name), which are copied with the control. Invoke calls the
// persistent calls in order, then the run-time listeners in the order they were added, each once; a
// listener that throws is logged and the others still run. Listeners added or removed while the event
// runs take effect from the next Invoke. In scene data the event is a list of calls or
// {"persistentCalls": [...]}.

#include "Engine.h"
#include "PersistentCall.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ec {

namespace detail {
template <class T>
MethodArg ToMethodArg(const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>)
        return value;
    else if constexpr (std::is_integral_v<U>)
        return static_cast<int>(value);
    else if constexpr (std::is_floating_point_v<U>)
        return static_cast<float>(value);
    else if constexpr (std::is_convertible_v<U, std::string>)
        return std::string(value);
    else
        return std::monostate{};
}
} // namespace detail

template <class... Args>
class CanvasEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    std::vector<PersistentCall> persistentCalls;

    template <class V>
    void Reflect(V& v) {
        v.Field("persistentCalls", persistentCalls);
    }

    CanvasEvent() = default;
    CanvasEvent(const CanvasEvent& other) : persistentCalls(other.persistentCalls) {}
    CanvasEvent& operator=(const CanvasEvent& other) {
        if (this != &other)
            persistentCalls = other.persistentCalls; // run-time listeners stay with their own event
        return *this;
    }
    CanvasEvent(CanvasEvent&&) = default;
    CanvasEvent& operator=(CanvasEvent&&) = default;

    // Returns an id for RemoveListener.
    ListenerId AddListener(Listener fn) {
        listeners.push_back({++lastId, std::move(fn)});
        return lastId;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners, [id](const auto& l) { return l.first == id; });
    }
    // Removes the run-time listeners; the persistent calls of the scene data stay.
    void RemoveAllListeners() { listeners.clear(); }
    size_t ListenerCount() const { return listeners.size(); }

    void Invoke(Args... args) { InvokeFrom(nullptr, args...); }
    // The same, naming the control in the log line of a listener that throws.
    void InvokeFrom(const Component* owner, Args... args) {
        MethodArg value;
        if constexpr (sizeof...(Args) == 1)
            value = detail::ToMethodArg(args...);
        // Snapshots first: a listener may change this event, or destroy the control that owns it.
        auto calls = persistentCalls;
        auto snapshot = listeners;
        for (const auto& call : calls) {
            try {
                call.Invoke(value);
            } catch (const std::exception& e) {
                Engine::ReportException("event call", owner, e);
            }
        }
        for (auto& [id, fn] : snapshot) {
            try {
                fn(args...);
            } catch (const std::exception& e) {
                Engine::ReportException("event listener", owner, e);
            }
        }
    }

private:
    std::vector<std::pair<ListenerId, Listener>> listeners;
    ListenerId lastId = 0;
};

// Scene data: a list of calls, or {"persistentCalls": [...]}.
void ReadPersistentCalls(const FieldJson& j, std::vector<PersistentCall>& calls, LoadContext& ctx);
template <class... Args>
void ReadField(const FieldJson& j, CanvasEvent<Args...>& out, LoadContext& ctx) {
    ReadPersistentCalls(j, out.persistentCalls, ctx);
}
// Written as the list of calls.
void WritePersistentCalls(const std::vector<PersistentCall>& calls, FieldJsonOut& out, WriteContext& ctx);
template <class... Args>
void WriteField(const CanvasEvent<Args...>& in, FieldJsonOut& out, WriteContext& ctx) {
    WritePersistentCalls(in.persistentCalls, out, ctx);
}

// A button's click.
using ClickEvent = CanvasEvent<>;

} // namespace ec
