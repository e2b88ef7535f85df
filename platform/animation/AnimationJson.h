#pragma once
// Small readers for the animation asset files: keys read through the engine's field readers, so a bad
// value fails the load with the file and the field path in the message.

#include "FieldIO.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

namespace ec::animjson {

// Fails when `j` is not an object or has a key outside `allowed`.
void CheckObject(const nlohmann::json& j, std::initializer_list<std::string_view> allowed, LoadContext& ctx,
                 std::string_view what);

// Reads the value under `key` into `out` when present; false when absent.
template <class T>
bool Read(const nlohmann::json& obj, const char* key, T& out, LoadContext& ctx) {
    auto it = obj.find(key);
    if (it == obj.end())
        return false;
    FieldScope scope(ctx, key);
    FieldIO<T>::Read(*it, out, ctx);
    return true;
}

template <class T>
void Require(const nlohmann::json& obj, const char* key, T& out, LoadContext& ctx) {
    if (!Read(obj, key, out, ctx)) {
        FieldScope scope(ctx, key);
        ctx.Fail("missing");
    }
}

// The list under `key` (empty when absent); fails when it is not a list.
const nlohmann::json& List(const nlohmann::json& obj, const char* key, LoadContext& ctx);

} // namespace ec::animjson
