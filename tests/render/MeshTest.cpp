/*
 * Checks mesh data through what the classes expose: built-in primitives, meshes parsed from JSON,
 * the private copy a MeshFilter makes, and skinned vertices baked into a plain mesh. The primitive
 * tests need no scene, as they read vertices, normals and triangles straight from the mesh. The
 * skinning test does, because its bones are transforms of objects: it records bind poses first,
 * bakes the rest pose, then moves the bones and bakes again into the same output.
 */
#include "Mesh.h"

#include "FieldIO.h"
#include "MeshFilter.h"
#include "RenderTypes.h"
#include "SceneTest.h"
#include "SkinnedMeshRenderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ec::test {
namespace {

TEST(MeshTest, PrimitivesHaveTheirUsualSizes) {
    struct Case {
        const char* name;
        Vector3 size;
    };
    const Case cases[] = {{"Cube", {1, 1, 1}},    {"Sphere", {1, 1, 1}},  {"Cylinder", {1, 2, 1}},
                          {"Capsule", {1, 2, 1}}, {"Plane", {10, 0, 10}}, {"Quad", {1, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Mesh::Builtin(c.name);
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(glm::distance(m->bounds().Size(), c.size), 0, 1e-3f);
        EXPECT_NEAR(glm::length(m->bounds().center), 0, 1e-3f);
        EXPECT_EQ(m->normals().size(), m->vertices().size());
        EXPECT_EQ(m->uv().size(), m->vertices().size());
    }
    EXPECT_EQ(Mesh::Builtin("Teapot"), nullptr);
    EXPECT_EQ(Mesh::Builtin(PrimitiveType::Cube), Mesh::Builtin("Cube")) << "built-ins are shared";
}

TEST(MeshTest, PrimitiveTrianglesFaceOutwards) {
    // Seen from outside, the front of a triangle winds clockwise: cross(b - a, c - a) points out.
    for (auto type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                      PrimitiveType::Capsule, PrimitiveType::Plane, PrimitiveType::Quad}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto m = Mesh::Builtin(type);
        const auto& v = m->vertices();
        const auto& t = m->triangles();
        const auto& n = m->normals();
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            // The three vertex normals are summed because on a curved surface each differs from
            // the face direction. Swapping two indices would reverse the cross product and make
            // the dot product negative.
            ASSERT_GT(glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0) << "triangle " << i / 3;
        }
    }
    auto quad = Mesh::Builtin(PrimitiveType::Quad);
    EXPECT_EQ(quad->normals()[0], Vector3(0, 0, -1)) << "faces a camera looking along +Z";
}

TEST(MeshTest, DescriptionsAreCheckedAndNormalsComputed) {
    auto m = Mesh::FromDescription(nlohmann::json::parse(
        R"({"vertices": [[0, 0, 0], [0, 1, 0], [1, 1, 0]], "triangles": [0, 1, 2], "uv": [[0, 0], [0, 1], [1, 1]]})"));
    EXPECT_EQ(m->vertexCount(), 3);
    // The edges from the first vertex are (0, 1, 0) and (1, 1, 0); their cross product is (0, 0,
    // -1), so a description without normals gets the one its winding implies.
    EXPECT_NEAR(glm::distance(m->normals()[0], Vector3(0, 0, -1)), 0, 1e-5f);
    // In turn: indices past the last vertex, an index count that is no multiple of three, a vertex
    // with two components, an unknown built-in name, and an unrecognised key.
    const char* bad[] = {R"({"vertices": [[0, 0, 0]], "triangles": [0, 1, 2]})",
                         R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1]})",
                         R"({"vertices": [[0, 0]], "triangles": []})", R"({"builtin": "Teapot"})",
                         R"({"vertices": [], "triangles": [], "normal": []})"};
    for (const char* j : bad)
        EXPECT_THROW(Mesh::FromDescription(nlohmann::json::parse(j)), MeshError) << j;
}

TEST(MeshTest, MeshFilterCopiesASharedMeshBeforeItChanges) {
    MeshFilter f;
    f.sharedMesh = Mesh::Builtin(PrimitiveType::Cube);
    auto own = f.mesh();
    EXPECT_NE(own, Mesh::Builtin(PrimitiveType::Cube));
    EXPECT_EQ(f.mesh(), own);
    // Shrinking the copy must leave the shared cube with its 24 vertices: four for each of six
    // faces, since faces with different normals cannot share corners.
    own->SetVertices({{0, 0, 0}});
    EXPECT_EQ(Mesh::Builtin(PrimitiveType::Cube)->vertexCount(), 24);
}

class SkinningTest : public SceneTest {
protected:
    SkinningTest() { RegisterRenderTypes(); }
};

TEST_F(SkinningTest, VerticesBlendTheirBonesByWeight) {
    GameObject& root = Create("Root");
    GameObject& a = Create("A", &root);
    GameObject& b = Create("B", &root);
    b.transform().SetLocalPosition({0, 2, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {0, 2, 0}, {0, 1, 0}});
    mesh->SetNormals({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    // onA keeps the defaults, which the checks below need to mean full weight on bone 0. onB
    // changes only the index, so its first weight must default to 1.
    BoneWeight onA, onB, half;
    onB.boneIndex = {1, 0, 0, 0};
    half.boneIndex = {0, 1, 0, 0};
    half.weight = {0.5f, 0.5f, 0, 0};
    mesh->SetBoneWeights({onA, onB, half});
    // Bind poses: the inverse of each bone's world matrix in the rest pose.
    mesh->SetBindposes(
        {glm::inverse(a.transform().LocalToWorldMatrix()), glm::inverse(b.transform().LocalToWorldMatrix())});
    GameObject& body = Create("Body", &root);
    auto& smr = body.AddComponent<SkinnedMeshRenderer>();
    smr.sharedMesh = mesh;
    smr.bones = {&a.transform(), &b.transform()};
    ASSERT_TRUE(smr.CanSkin());

    Mesh out;
    smr.BakeMesh(out);
    EXPECT_NEAR(glm::distance(out.vertices()[1], Vector3(0, 2, 0)), 0, 1e-5f) << "rest pose is unchanged";

    b.transform().SetLocalPosition({1, 2, 0});
    // Vertex 2 lies on A's turning axis, so A leaves it at (0, 1, 0) while B carries it to (1, 1,
    // 0); equal weights give (0.5, 1, 0). The turn takes the normal (1, 0, 0) to (0, 0, -1).
    a.transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    smr.BakeMesh(out);
    EXPECT_NEAR(glm::distance(out.vertices()[1], Vector3(1, 2, 0)), 0, 1e-5f) << "follows bone B";
    EXPECT_NEAR(glm::distance(out.vertices()[2], Vector3(0.5f, 1, 0)), 0, 1e-5f) << "half of A, half of B";
    EXPECT_NEAR(glm::distance(out.normals()[0], Vector3(0, 0, -1)), 0, 1e-5f) << "normals turn with bone A";

    // Two bind poses now face a single bone, so skinning is refused and the bake yields the source
    // vertices.
    smr.bones.pop_back();
    EXPECT_FALSE(smr.CanSkin());
    smr.BakeMesh(out);
    EXPECT_NEAR(glm::distance(out.vertices()[1], Vector3(0, 2, 0)), 0, 1e-5f)
        << "missing bones: drawn undeformed";
}

} // namespace
} // namespace ec::test
