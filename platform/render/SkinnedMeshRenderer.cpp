/*
 * Deforms a mesh on the CPU and yields it in world space. BakeMesh blends the bone matrices for
 * each vertex when CanSkin allows it and the weights match the vertices, and otherwise moves the
 * whole mesh by the renderer's transform. SkinnedMesh bakes into one cached mesh, which bounds()
 * then reads.
 */
#include "SkinnedMeshRenderer.h"

#include "Mesh.h"

namespace ec {

// Bones beyond the number of bind poses are allowed and ignored.
bool SkinnedMeshRenderer::CanSkin() const {
    if (!sharedMesh || sharedMesh->bindposes().empty() || bones.size() < sharedMesh->bindposes().size())
        return false;
    for (size_t i = 0; i < sharedMesh->bindposes().size(); ++i)
        if (!bones[i])
            return false;
    return true;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    // Cleared before the source is read, so out must not be sharedMesh itself; without a mesh it
    // stays empty.
    out.Clear();
    if (!sharedMesh)
        return;
    const Mesh& m = *sharedMesh;
    std::vector<Vector3> pos(m.vertices().size());
    std::vector<Vector3> nrm(m.normals().size());
    const auto& weights = m.boneWeights();
    if (CanSkin() && weights.size() == m.vertices().size()) {
        std::vector<Matrix4x4> skin(m.bindposes().size());
        for (size_t b = 0; b < skin.size(); ++b)
            skin[b] = bones[b]->LocalToWorldMatrix() * m.bindposes()[b];
        const int boneCount = static_cast<int>(skin.size());
        for (size_t i = 0; i < pos.size(); ++i) {
            Matrix4x4 blend(0.0f);
            float total = 0;
            for (int k = 0; k < 4; ++k) {
                float w = weights[i].weight[k];
                int b = weights[i].boneIndex[k];
                if (w <= 0 || b < 0 || b >= boneCount)
                    continue;
                blend += skin[b] * w;
                total += w;
            }
            // A vertex with no usable weight follows the renderer's transform. Otherwise the sum
            // is rescaled to 1: weights 0.5 and 0.3 total 0.8, so the matrix is multiplied by
            // 1.25.
            if (total <= 0)
                blend = transform().LocalToWorldMatrix();
            else if (std::abs(total - 1.0f) > 1e-4f)
                blend *= 1.0f / total;
            pos[i] = Vector3(blend * Vector4(m.vertices()[i], 1.0f));
            if (i < nrm.size())
                nrm[i] = Vec3::Normalized(glm::mat3(blend) * m.normals()[i]);
        }
    } else {
        const Matrix4x4& world = transform().LocalToWorldMatrix();
        for (size_t i = 0; i < pos.size(); ++i)
            pos[i] = Vector3(world * Vector4(m.vertices()[i], 1.0f));
        for (size_t i = 0; i < nrm.size(); ++i)
            nrm[i] = Vec3::Normalized(glm::mat3(world) * m.normals()[i]);
    }
    out.name = m.name + " (Skinned)";
    out.SetVertices(std::move(pos));
    out.SetNormals(std::move(nrm));
    out.SetUVs(m.uv());
    out.SetColors(m.colors());
    out.SetTriangles(m.triangles());
}

const std::shared_ptr<Mesh>& SkinnedMeshRenderer::SkinnedMesh() const {
    if (!skinned)
        skinned = std::make_shared<Mesh>();
    // Each call bakes again into the same mesh object, so earlier holders see the new pose.
    BakeMesh(*skinned);
    return skinned;
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (!sharedMesh)
        return Bounds(transform().Position(), Vector3(0));
    // The baked mesh is already in world space, so its bounds need no transform; they are those of
    // the last bake.
    if (skinned && skinned->vertexCount() > 0)
        return skinned->bounds();
    return sharedMesh->bounds().Transformed(transform().LocalToWorldMatrix());
}

} // namespace ec
