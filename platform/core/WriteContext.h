#pragma once
// What a field writer needs from the one who saves: how the file being written names an object and an
// asset, and how to report a value that it cannot name (with the field path it happened in).

#include "LoadContext.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ec {

class Asset;
class GameObject;

// A live value the scene format cannot hold (an object outside the file, an asset made by code); the
// message names the field.
class SceneWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WriteContext {
public:
    virtual ~WriteContext() = default;
    // The value that reads back as this object (ResolveObject's inverse); JSON null for none.
    virtual nlohmann::ordered_json ObjectReference(const GameObject* go) = 0;
    // The value that loads this asset again (LoadAsset's inverse): its file, or its description.
    virtual nlohmann::ordered_json AssetReference(const Asset& asset) = 0;
    // Throws SceneWriteError naming the field path below.
    [[noreturn]] virtual void Fail(const std::string& what) = 0;

    FieldPath fieldPath;
};

} // namespace ec
