#pragma once
// Asset: shared, immutable-by-convention data loaded from a file under assets/ (materials, clips,
// controllers, sprites, fonts). Component fields hold std::shared_ptr<T> of an asset type; scene data names
// the file by its path, or describes the asset inline as a JSON object; writing scene data names it the
// same way. Each asset type registers one
// loader (AssetLoaders.h), which the scene loader calls with the parsed JSON.

#include <memory>
#include <string>

namespace ec {

class Asset {
public:
    virtual ~Asset() = default;
    std::string path; // the file it came from, empty when described inline
    // For an asset without a file: the JSON text of the inline description it was made from, which a
    // saved scene writes in its place; empty for one made by code.
    std::string description;
};

} // namespace ec
