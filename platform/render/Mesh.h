#pragma once
// Mesh: triangles with per-vertex positions, normals, texture coordinates and colours, an optional
// skinning set (four bone weights per vertex and one bind pose per bone) and bounds. Setters copy the
// data and move the version on, which makes the backend upload it again. Built-in primitives (all centred
// on the origin): "Cube" (1 unit), "Sphere" (diameter 1), "Cylinder" and "Capsule" (height 2, radius 0.5,
// along Y), "Plane" (10 x 10 units in XZ, facing +Y) and "Quad" (1 x 1 in XY, facing -Z, so a camera
// looking along +Z sees its front).
//
// Scene data names a mesh inline: {"builtin": "Cube"}, or describes one:
//   {"vertices": [[x, y, z], ...], "triangles": [i, ...], "normals": [...], "uv": [[u, v], ...],
//    "colors": [...]}  (normals are computed when absent).

#include "Asset.h"
#include "Bounds.h"
#include "FieldTraits.h"
#include "GpuResource.h"
#include "Math.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ec {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{1, 0, 0, 0};
};

class MeshError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Mesh : public Asset {
public:
    Mesh() = default;
    // A copy with the same data (and no GPU copy yet).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    const Bounds& bounds() const { return bounds_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Replaces the positions; bounds follow.
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    // Throws MeshError when the count is not a multiple of 3 or an index is out of range.
    void SetTriangles(std::vector<uint32_t> indices);
    void SetBoneWeights(std::vector<BoneWeight> w);
    void SetBindposes(std::vector<Matrix4x4> m);
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void Clear();
    void RecalculateBounds();
    // Smooth normals: the area-weighted mean of the faces around each vertex.
    void RecalculateNormals();

    uint64_t Version() const { return version; }
    GpuSlot& Gpu() const { return gpu; }

    // A shared built-in primitive (do not modify it; copy it first).
    static std::shared_ptr<Mesh> Builtin(PrimitiveType type);
    // By name ("Cube", ...); null when no primitive has that name.
    static std::shared_ptr<Mesh> Builtin(std::string_view name);
    // A fresh mesh of the primitive.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // Reads a mesh description (the format above). Throws MeshError naming what is wrong.
    static std::shared_ptr<Mesh> FromDescription(const FieldJson& desc);

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<uint32_t> triangles_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    Bounds bounds_;
    uint64_t version = 1;
    mutable GpuSlot gpu;
};

} // namespace ec
