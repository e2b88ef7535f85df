#pragma once
// TextData: a named text of the level catalogue, kept for the designers' tools; the game flow reads none.

#include <string>

namespace ec {

struct TextData {
    std::string key;
    std::string text;

    template <class V>
    void Reflect(V& v) {
        v.Field("key", key);
        v.Field("text", text);
    }
};

} // namespace ec
