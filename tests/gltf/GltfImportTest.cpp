#include "Animation.h"
#include "AnimationTypes.h"
#include "AssetStore.h"
#include "GltfImporter.h"
#include "Mesh.h"
#include "RenderTypes.h"
#include "SceneTest.h"
#include "SkinnedMeshRenderer.h"
#include "Texture2D.h"

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

namespace ec {
namespace {

using nlohmann::json;

// A small glTF file and its binary buffer, served to the asset store from memory.
struct TestFile {
    std::vector<uint8_t> bin;
    json doc = {{"asset", {{"version", "2.0"}}},
                {"buffers", json::array()},
                {"bufferViews", json::array()},
                {"accessors", json::array()}};

    int Floats(const std::vector<float>& v, const char* type) {
        size_t offset = bin.size();
        bin.resize(offset + v.size() * 4);
        std::memcpy(bin.data() + offset, v.data(), v.size() * 4);
        int width = std::string(type) == "SCALAR" ? 1 : std::string(type) == "MAT4" ? 16 : type[3] - '0';
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", v.size() * 4}});
        doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1},
                                    {"componentType", 5126},
                                    {"count", v.size() / width},
                                    {"type", type}});
        return static_cast<int>(doc["accessors"].size() - 1);
    }
    int Shorts(const std::vector<uint16_t>& v, const char* type, int width) {
        size_t offset = bin.size();
        bin.resize(offset + v.size() * 2 + (v.size() % 2) * 2);
        std::memcpy(bin.data() + offset, v.data(), v.size() * 2);
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", v.size() * 2}});
        doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1},
                                    {"componentType", 5123},
                                    {"count", v.size() / width},
                                    {"type", type}});
        return static_cast<int>(doc["accessors"].size() - 1);
    }
    // Serves "<name>.gltf" and "<name>.bin" under test/.
    std::string Serve(const std::string& name) {
        if (!bin.empty())
            doc["buffers"] = json::array({{{"uri", name + ".bin"}, {"byteLength", bin.size()}}});
        std::string text = doc.dump();
        AssetStore::Get().AddVirtualBytes("test/" + name + ".gltf",
                                          std::vector<uint8_t>(text.begin(), text.end()));
        AssetStore::Get().AddVirtualBytes("test/" + name + ".bin", bin);
        return "test/" + name + ".gltf";
    }
};

class GltfImportTest : public test::SceneTest {
protected:
    GltfImportTest() {
        RegisterRenderTypes();
        RegisterAnimationTypes();
        RegisterGltfImporter();
    }

    GameObject& Place(const std::string& path) { return Instantiate(AssetStore::Get().LoadTemplate(path)); }

    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }

    // Two joints J0 (origin) and J1 (one up) and one triangle whose first vertex is glTF (1, 2, 0),
    // half on each joint; the others sit on J0 alone.
    std::string SkinnedFile() {
        TestFile f;
        int pos = f.Floats({1, 2, 0, 0, 0, 0, 0, 0, 1}, "VEC3");
        int joints = f.Shorts({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "VEC4", 4);
        int weights = f.Floats({0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
        int ibm = f.Floats(
            {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1},
            "MAT4");
        f.doc["nodes"] = {{{"name", "J0"}, {"children", {1}}},
                          {{"name", "J1"}, {"translation", {0, 1, 0}}},
                          {{"name", "Skin"}, {"mesh", 0}, {"skin", 0}}};
        f.doc["scenes"] = {{{"nodes", {0, 2}}}};
        f.doc["skins"] = {{{"joints", {0, 1}}, {"inverseBindMatrices", ibm}}};
        f.doc["meshes"] = {
            {{"name", "Tri"},
             {"primitives",
              {{{"attributes", {{"POSITION", pos}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}}}}}}};
        return f.Serve("skinned");
    }
};

// glTF (right-handed, front +Z) maps onto the engine (left-handed, forward +Z) by mirroring X. A: at
// (1, 2, 3), turned 90 degrees about +Y (glTF's sense: +Z turns to +X); B: 1 along A's +X, so at
// (1, 2, 3) + (0, 0, -1) = (1, 2, 2) in glTF. In the engine both have x negated, and A's front, glTF +X,
// is the engine's -X. C carries a matrix: scale 2 and a move of (0, 1, 0) below B.
TEST_F(GltfImportTest, NodeTreeLandsOnHandComputedWorldPositions) {
    TestFile f;
    f.doc["nodes"] = {{{"name", "A"},
                       {"translation", {1, 2, 3}},
                       {"rotation", {0, 0.70710678, 0, 0.70710678}},
                       {"children", {1}}},
                      {{"name", "B"}, {"translation", {1, 0, 0}}, {"children", {2}}},
                      {{"name", "C"}, {"matrix", {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 1, 0, 1}}}};
    f.doc["scenes"] = {{{"nodes", {0}}}};
    GameObject& root = Place(f.Serve("tree"));
    EXPECT_EQ(root.name, "tree(Clone)");
    Transform* a = root.transform().Find("A");
    Transform* b = root.transform().Find("A/B");
    Transform* c = root.transform().Find("A/B/C");
    ASSERT_TRUE(a && b && c);
    ExpectNear(a->Position(), {-1, 2, 3});
    ExpectNear(b->Position(), {-1, 2, 2});
    ExpectNear(a->Forward(), {-1, 0, 0});
    ExpectNear(c->Position(), {-1, 3, 2});
    ExpectNear(c->LossyScale(), {2, 2, 2});
}

// J0 turned 180 degrees about Y maps (x, y, z) to (-x, y, -z); J1 moved to (0, 1, 1) below it stands at
// (0, 1, -1). The vertex, engine (-1, 2, 0) at rest: J0 takes it to (1, 2, 0); J1's skin matrix
// T(0, 1, -1) R T(0, -1, 0) takes it to (1, 2, -1); half of each is (1, 2, -0.5).
TEST_F(GltfImportTest, SkinnedVertexFollowsItsJointsAtAKnownPose) {
    GameObject& root = Place(SkinnedFile());
    auto* smr = root.transform().Find("Skin")->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(smr, nullptr);
    ASSERT_EQ(smr->bones.size(), 2u);
    EXPECT_EQ(smr->rootBone.Get(), root.transform().Find("J0"));
    Mesh baked;
    smr->BakeMesh(baked);
    ExpectNear(baked.vertices()[0], {-1, 2, 0});
    root.transform().Find("J0")->SetLocalRotation(Quat::Euler(0, 180, 0));
    root.transform().Find("J0/J1")->SetLocalPosition({0, 1, 1});
    smr->BakeMesh(baked);
    ExpectNear(baked.vertices()[0], {1, 2, -0.5f});
}

// Translation keys (0, 0, 0) at 0 s and (2, 4, 0) at 2 s, linear: glTF (0.5, 1, 0) at 0.5 s, engine
// (-0.5, 1, 0). Rotation keys identity at 0 s and 90 degrees about glTF +Y at 1 s, stepped: still
// identity at 0.9 s, and at 1.5 s the engine's -90 degrees about Y (the mirror turns the sense over).
TEST_F(GltfImportTest, ClipSampledAtAKnownTime) {
    TestFile f;
    int times = f.Floats({0, 2}, "SCALAR");
    int moves = f.Floats({0, 0, 0, 2, 4, 0}, "VEC3");
    int rotTimes = f.Floats({0, 1}, "SCALAR");
    int turns = f.Floats({0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f}, "VEC4");
    f.doc["nodes"] = {{{"name", "Body"}, {"children", {1}}}, {{"name", "Arm"}}};
    f.doc["scenes"] = {{{"nodes", {0}}}};
    f.doc["animations"] = {{{"name", "Move"},
                            {"samplers",
                             {{{"input", times}, {"output", moves}},
                              {{"input", rotTimes}, {"output", turns}, {"interpolation", "STEP"}}}},
                            {"channels",
                             {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}},
                              {{"sampler", 1}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}}};
    std::string path = f.Serve("clip");
    GameObject& root = Place(path);
    auto clip = AssetStore::Get().Load<AnimationClip>(path + "#Move");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    auto& player = root.AddComponent<Animation>();
    player.AddClip(clip, "Move");
    ASSERT_TRUE(player.Play("Move"));
    Transform& arm = *root.transform().Find("Body/Arm");
    auto sampleAt = [&](double t) {
        player["Move"]->time = t;
        player.Sample();
    };
    sampleAt(0.5);
    ExpectNear(arm.LocalPosition(), {-0.5f, 1, 0});
    sampleAt(0.9);
    EXPECT_NEAR(Quat::Angle(arm.LocalRotation(), Quaternion(1, 0, 0, 0)), 0, 0.01f);
    sampleAt(1.5);
    EXPECT_NEAR(Quat::Angle(arm.LocalRotation(), Quat::Euler(0, -90, 0)), 0, 0.01f);
}

TEST_F(GltfImportTest, GeneratedHumanoidIsARigWithClipsAndTemplatesOverrideIt) {
    Scene& s = LoadScene(R"({"objects": [
        {"template": "characters/Humanoid.glb", "name": "Runner", "position": [2, 0, 0],
         "overrides": {"Armature/Hips/Spine": {"scale": [1, 1.1, 1]}}}]})");
    GameObject* runner = s.Roots().front().get();
    EXPECT_EQ(runner->name, "Runner");
    auto* body = runner->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bones.size(), 25u);
    EXPECT_TRUE(body->CanSkin());
    EXPECT_GT(body->sharedMesh->vertexCount(), 300);
    EXPECT_EQ(body->rootBone->name(), "Hips");
    EXPECT_FLOAT_EQ(runner->transform().Find("Armature/Hips/Spine")->LocalScale().y, 1.1f);
    for (const char* name : {"Idle", "Walk", "Wave"})
        EXPECT_TRUE(AssetStore::Get().Load<AnimationClip>(std::string("characters/Humanoid.glb#") + name))
            << name;
    // At rest the skinned body stands where its bind pose puts it: the feet near the ground.
    Mesh baked;
    body->BakeMesh(baked);
    EXPECT_NEAR(baked.bounds().Min().y, 0.0f, 0.06f);
    EXPECT_NEAR(baked.bounds().center.x, 2.0f, 0.05f);
    // The vest's material carries its striped base colour texture, bottom row first.
    auto* vest =
        AssetStore::Get().LoadTemplate("characters/Vest.glb").GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(vest, nullptr);
    auto tex = std::dynamic_pointer_cast<Texture2D>(vest->sharedMaterial->GetTexture("_MainTex"));
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), 16);
    EXPECT_NEAR(tex->GetPixel(0, 0).b, 200 / 255.0f, 1e-3f);
    EXPECT_NEAR(tex->GetPixel(0, 15).b, 240 / 255.0f, 1e-3f);
}

// Every refusal names the file and what is wrong, as a SceneLoadError; nothing crashes.
TEST_F(GltfImportTest, BrokenFilesAreRefusedWithTheirFaultNamed) {
    std::vector<uint8_t> glb;
    {
        std::ifstream in(test::AssetsDir() + "/characters/Humanoid.glb", std::ios::binary);
        glb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(glb.size(), 1000u);
    glb.resize(glb.size() / 2);
    AssetStore::Get().AddVirtualBytes("test/truncated.glb", glb);
    AssetStore::Get().AddVirtualBytes("test/noise.glb", std::vector<uint8_t>(64, 0xAB));

    TestFile badAccessor;
    badAccessor.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
    badAccessor.doc["nodes"] = {{{"mesh", 0}}};
    badAccessor.doc["meshes"] = {{{"name", "M"}, {"primitives", {{{"attributes", {{"POSITION", 7}}}}}}}};
    std::string badAccessorPath = badAccessor.Serve("badaccessor");

    TestFile missingBuffer;
    missingBuffer.Floats({0, 0, 0}, "VEC3");
    missingBuffer.Serve("missing");
    missingBuffer.doc["buffers"][0]["uri"] = "nowhere.bin";
    std::string text = missingBuffer.doc.dump();
    AssetStore::Get().AddVirtualBytes("test/missing.gltf", std::vector<uint8_t>(text.begin(), text.end()));

    TestFile escaping;
    escaping.Floats({0, 0, 0}, "VEC3");
    escaping.Serve("escape");
    escaping.doc["buffers"][0]["uri"] = "../../secret.bin";
    text = escaping.doc.dump();
    AssetStore::Get().AddVirtualBytes("test/escape.gltf", std::vector<uint8_t>(text.begin(), text.end()));

    TestFile missingImage;
    missingImage.Floats({0, 0, 0}, "VEC3");
    missingImage.doc["images"] = {{{"uri", "gone.png"}}};
    std::string missingImagePath = missingImage.Serve("noimage");

    text = "{\"asset\": {\"version\": \"2.0\"}, \"extras\": " + std::string(100000, '[') +
           std::string(100000, ']') + "}";
    AssetStore::Get().AddVirtualBytes("test/deep.gltf", std::vector<uint8_t>(text.begin(), text.end()));
    auto le32 = [](std::vector<uint8_t>& out, size_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    std::vector<uint8_t> deepGlb{'g', 'l', 'T', 'F'};
    le32(deepGlb, 2);
    le32(deepGlb, 20 + text.size());
    le32(deepGlb, text.size());
    deepGlb.insert(deepGlb.end(), {'J', 'S', 'O', 'N'});
    deepGlb.insert(deepGlb.end(), text.begin(), text.end());
    AssetStore::Get().AddVirtualBytes("test/deep.glb", deepGlb);

    struct Case {
        std::string path;
        std::vector<std::string> mentions;
    } cases[] = {
        {"test/deep.gltf", {"test/deep.gltf", "nested deeper than 512 levels"}},
        {"test/deep.glb", {"test/deep.glb", "nested deeper than 512 levels"}},
        {"test/truncated.glb", {"test/truncated.glb", "not a valid glTF file"}},
        {"test/noise.glb", {"test/noise.glb", "not a valid glTF file"}},
        {badAccessorPath, {badAccessorPath, "mesh 'M' POSITION", "accessor index 7 out of range"}},
        {"test/missing.gltf", {"test/missing.gltf", "nowhere.bin"}},
        {"test/escape.gltf", {"test/escape.gltf", "outside the data folder"}},
        {missingImagePath, {missingImagePath, "gone.png"}},
        {"test/absent.glb", {"test/absent.glb", "cannot open"}},
    };
    for (const auto& c : cases) {
        try {
            AssetStore::Get().LoadTemplate(c.path);
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const SceneLoadError& e) {
            for (const auto& m : c.mentions)
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what() << " lacks " << m;
        }
    }
    // A scene naming a broken file fails its load the same way.
    EXPECT_THROW(LoadScene(R"({"objects": [{"template": "test/truncated.glb"}]})"), SceneLoadError);
}

} // namespace
} // namespace ec
