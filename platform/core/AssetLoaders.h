#pragma once
// AssetLoaders: the loader of each asset type, which the scene loader calls with the parsed JSON of a file
// or of an inline description. Modules register theirs in their Register*Types function.

#include "Asset.h"

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <typeindex>

namespace ec {

class LoadContext;

using AssetLoaderFn = std::function<std::shared_ptr<Asset>(const nlohmann::json& data, LoadContext& ctx)>;

class AssetLoaders {
public:
    template <class T>
    static void Register(std::function<std::shared_ptr<T>(const nlohmann::json&, LoadContext&)> fn) {
        Add(typeid(T),
            [fn](const nlohmann::json& j, LoadContext& ctx) -> std::shared_ptr<Asset> { return fn(j, ctx); });
    }
    static void Add(std::type_index type, AssetLoaderFn fn);
    static const AssetLoaderFn* Find(std::type_index type);
};

} // namespace ec
