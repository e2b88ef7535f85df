#pragma once
// MulticastEvent<Args...>: a list of callbacks raised together, the game's notification form (the money
// change, the upgrades panel opening). Add returns a token that Remove takes, so a listener that goes away
// (a money label destroyed with its scene) can unsubscribe. Raising walks a copy of the list, so a listener
// may add or remove listeners, or raise the event again, without disturbing the walk: listeners added
// during a raise first hear the next one, removed ones are skipped. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ec {

template <class... Args>
class MulticastEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Token = uint64_t;

    // An empty listener is ignored (token 0).
    Token Add(Listener listener) {
        if (!listener)
            return 0;
        Token token = ++lastToken;
        entries.push_back({token, std::make_shared<Listener>(std::move(listener))});
        return token;
    }
    // False when the token is not (or no longer) subscribed.
    bool Remove(Token token) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->token == token) {
                entries.erase(it);
                return true;
            }
        return false;
    }
    void Clear() { entries.clear(); }
    size_t Count() const { return entries.size(); }

    void Invoke(Args... args) {
        if (entries.empty())
            return;
        std::vector<Entry> snapshot = entries;
        for (const Entry& e : snapshot)
            if (IsSubscribed(e.token))
                (*e.listener)(args...);
    }

private:
    struct Entry {
        Token token;
        std::shared_ptr<Listener> listener;
    };
    bool IsSubscribed(Token token) const {
        for (const Entry& e : entries)
            if (e.token == token)
                return true;
        return false;
    }

    std::vector<Entry> entries;
    Token lastToken = 0;
};

} // namespace ec
