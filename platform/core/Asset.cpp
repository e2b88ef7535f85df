/*
 * Keeps one table for the whole process from an asset's C++ type to the function that builds it,
 * and puts JSON types into words for messages.
 */
#include "Asset.h"

#include "AssetLoaders.h"
#include "FieldIO.h"

#include <unordered_map>

namespace ec {

namespace {
std::unordered_map<std::type_index, AssetLoaderFn>& Loaders() {
    // Made on first use, so registration works even during static initialisation.
    static std::unordered_map<std::type_index, AssetLoaderFn> loaders;
    return loaders;
}
} // namespace

void AssetLoaders::Add(std::type_index type, AssetLoaderFn fn) {
    Loaders()[type] = std::move(fn);
}

// The pointer survives later additions, since an unordered_map does not move its elements.
const AssetLoaderFn* AssetLoaders::Find(std::type_index type) {
    auto it = Loaders().find(type);
    return it == Loaders().end() ? nullptr : &it->second;
}

std::string JsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "a list";
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "a number";
    }
}

} // namespace ec
