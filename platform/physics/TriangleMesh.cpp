/*
 * Turns JSON into triangle data and reports it to the load context as bad when Problem finds a
 * fault; Problem stops at the first one, and TextureCoordAt relies on the index and uv counts it
 * checks.
 */
#include "TriangleMesh.h"

#include "FieldIO.h"

#include <fmt/format.h>

namespace ec {

std::string TriangleMesh::Problem() const {
    if (indices.empty())
        return "it has no triangles";
    if (indices.size() % 3 != 0)
        return fmt::format("{} indices is not a whole number of triangles", indices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return fmt::format("index {} at position {} is past the {} vertices", indices[i], i,
                               vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!Vec3::IsFinite(vertices[i]))
            return fmt::format("vertex {} is not finite", i);
    if (!uvs.empty() && uvs.size() != vertices.size())
        return fmt::format("{} uvs for {} vertices (give one per vertex or none)", uvs.size(),
                           vertices.size());
    return {};
}

Vector2 TriangleMesh::TextureCoordAt(int triangle, Vector3 weights) const {
    size_t base = static_cast<size_t>(triangle) * 3;
    // A negative triangle turns into a huge unsigned base, so its sign is tested separately. With
    // 6 indices, triangle 1 has base 3 and last position 5, which passes; triangle 2 would need
    // position 8 and gets (0, 0).
    if (uvs.empty() || triangle < 0 || base + 2 >= indices.size())
        return {0, 0};
    return uvs[indices[base]] * weights.x + uvs[indices[base + 1]] * weights.y +
           uvs[indices[base + 2]] * weights.z;
}

std::shared_ptr<TriangleMesh> TriangleMesh::Load(const FieldJson& field, LoadContext& ctx) {
    const nlohmann::json& data = field.value;
    auto mesh = std::make_shared<TriangleMesh>();
    ReadRecord(data, *mesh, ctx);
    if (std::string problem = mesh->Problem(); !problem.empty())
        ctx.Fail("bad triangle mesh: " + problem);
    return mesh;
}

} // namespace ec
