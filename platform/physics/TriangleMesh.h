#pragma once
// TriangleMesh: triangle data for a MeshCollider: positions in the object's local space, three indices
// per triangle and, optionally, one texture coordinate per position (ray hits report the interpolated
// coordinate). It is an asset, so scene data can describe one inline
//     {"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 1, 2], "uvs": [[0, 0], [1, 0], [0, 1]]}
// or name a file holding that object. Immutable by convention once a collider uses it: build a new one to
// change the shape.

#include "Asset.h"
#include "FieldTraits.h"
#include "Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ec {

class LoadContext;

class TriangleMesh final : public Asset {
public:
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    std::vector<Vector2> uvs;

    TriangleMesh() = default;
    TriangleMesh(std::vector<Vector3> v, std::vector<uint32_t> i, std::vector<Vector2> uv = {})
        : vertices(std::move(v)), indices(std::move(i)), uvs(std::move(uv)) {}

    size_t TriangleCount() const { return indices.size() / 3; }
    // Empty when the mesh can be used; otherwise what is wrong with it.
    std::string Problem() const;
    // The texture coordinate at barycentric weights (w0, w1, w2) of a triangle; (0, 0) without uvs.
    Vector2 TextureCoordAt(int triangle, Vector3 weights) const;

    template <class V>
    void Reflect(V& v) {
        v.Field("vertices", vertices);
        v.Field("indices", indices);
        v.Field("uvs", uvs);
    }

    // The asset loader (registered by RegisterPhysicsTypes).
    static std::shared_ptr<TriangleMesh> Load(const FieldJson& data, LoadContext& ctx);
};

} // namespace ec
