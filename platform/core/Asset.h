#pragma once
// Asset: shared, immutable-by-convention data loaded from a file under assets/ (materials, clips,
// controllers, sprites, fonts). Component fields hold std::shared_ptr<T> of an asset type; scene data names
// the file by its path, or describes the asset inline as a JSON object. Each asset type registers one
// loader, which the scene loader calls with the parsed JSON.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>

namespace ec {

class LoadContext;

class Asset {
public:
    virtual ~Asset() = default;
    std::string path; // the file it came from, empty when described inline
};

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
