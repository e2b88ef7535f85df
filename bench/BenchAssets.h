#pragma once
// The data folder the benchmarks load from: $EDGECART_ASSETS, else the source tree's assets.

#include <cstdlib>
#include <string>

namespace ec {

inline std::string AssetsDir() {
    const char* dir = std::getenv("EDGECART_ASSETS");
    return dir ? dir : EDGECART_SOURCE_ASSETS;
}

} // namespace ec
