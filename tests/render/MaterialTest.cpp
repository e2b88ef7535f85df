/*
 * Checks how shaders are found and described, how materials store typed properties and how
 * renderers make their own copies of them. A property that is not set on a material falls back to
 * the default its shader declares, and the feature bits and stencil state are worked out from the
 * resulting values. Files reach the tests through the asset store, from the real assets, a
 * temporary folder or virtual files. Broken descriptions must be refused with a message that names
 * the culprit.
 */
#include "Material.h"

#include "AssetStore.h"
#include "MeshRenderer.h"
#include "RenderTypes.h"
#include "SceneTest.h"
#include "StencilState.h"
#include "TempFolder.h"
#include "Texture2D.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace ec::test {
namespace {

class MaterialTest : public SceneTest {
protected:
    MaterialTest() { RegisterRenderTypes(); }
};

TEST_F(MaterialTest, ShadersAreFoundByNameOrAliasAndMissingOnesAreNull) {
    auto lit = Shader::Find("Edgecart/Lit");
    ASSERT_NE(lit, nullptr);
    // The alias must give the very same shader object, not a second one loaded from the same
    // description.
    EXPECT_EQ(Shader::Find("Standard"), lit);
    EXPECT_EQ(Shader::Find("Hidden/NoSuchFog"), nullptr);
    EXPECT_NE(lit->vertexSource.find("a_Instance"), std::string::npos)
        << "the common declarations come first";
    EXPECT_EQ(lit->vertexSource.find("#version"), std::string::npos) << "the backend adds the version line";
    EXPECT_EQ(Shader::Find("UI/Default")->renderQueue, RenderQueue::Transparent);
    EXPECT_EQ(Shader::PropertyToID("_Color"), Shader::PropertyToID("_Color"));
    EXPECT_NE(Shader::PropertyToID("_Color"), Shader::PropertyToID("_MainTex"));
}

TEST_F(MaterialTest, AShaderDescriptionNestedTooDeepIsRefusedNamingIt) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "shaders");
    std::string file = (folder / "shaders" / "Deep.shader.json").string();
    // Far deeper than any real description: a parser that recurses without a limit could run out
    // of stack here, so the reader has to give up at 512 levels.
    std::ofstream(file) << "{\"name\": \"Deep\", \"properties\": " << std::string(100000, '[')
                        << std::string(100000, ']') << "}";
    // Points the store at the temporary folder, so the lookup by name below finds the file just
    // written.
    AssetStore::Install(*engine, folder.Path().string());
    try {
        Shader::Find("Deep");
        FAIL() << "a description nested 100000 deep was read";
    } catch (const std::runtime_error& e) {
        // Compares the whole message, so the full path of the file has to be in it.
        EXPECT_EQ(std::string(e.what()), file + ": arrays and objects nested deeper than 512 levels");
    }
}

TEST_F(MaterialTest, FeaturesAreOnForValuesOtherThanTheDefaultAndBadOnesAreRefused) {
    auto lit = Shader::Find("Edgecart/Lit");
    ASSERT_EQ(lit->features.size(), 3u);
    // Feature number i owns bit 1 << i, so three features use the values 1, 2 and 4. Looking the
    // bit up by its define keeps the test free of their order in the description.
    auto bit = [&](const char* define) {
        for (size_t i = 0; i < lit->features.size(); ++i)
            if (lit->features[i].define == define)
                return 1u << i;
        return 0u;
    };
    Material m(lit);
    EXPECT_EQ(lit->FeaturesFor(&m, nullptr), 0u) << "the defaults turn nothing on";
    EXPECT_EQ(lit->FeaturesFor(nullptr, nullptr), 0u);
    m.SetFloat("_Glossiness", 0.4f);
    EXPECT_EQ(lit->FeaturesFor(&m, nullptr), bit("SPECULAR"));
    // Back at the declared default the feature goes off again: what counts is the value, not
    // whether it was ever set.
    m.SetFloat("_Glossiness", 0);
    m.SetTexture("_MainTex", Texture2D::White());
    EXPECT_EQ(lit->FeaturesFor(&m, nullptr), 0u) << "white, set or not, samples as no texture";
    auto tex = std::make_shared<Texture2D>(4, 4);
    m.SetTexture("_MainTex", tex);
    m.SetFloat("_RimStrength", 0.3f);
    EXPECT_EQ(lit->FeaturesFor(&m, nullptr), bit("TEXTURED") | bit("RIM"));
    // The second argument replaces the material's own texture for this draw. White therefore drops
    // TEXTURED although the material still holds a 4 by 4 texture, and only RIM stays on.
    EXPECT_EQ(lit->FeaturesFor(&m, Texture2D::White().get()), bit("RIM")) << "the texture drawn with wins";
    // Without a material the texture passed in is enough to turn on the first feature, bit 0.
    EXPECT_EQ(Shader::Find("UI/Default")->FeaturesFor(nullptr, tex.get()), 1u);

    // A complete description apart from its features, ending in a comma so that each case can be
    // appended. The features are then the only thing that can be refused.
    const std::string base = R"("name": "F", "vertexSource": "", "fragmentSource": "",
        "properties": {"_Gloss": {"type": "Float"}}, )";
    // In order: a list instead of a map, a define starting with a digit, a define that is not a
    // string, and a property the shader does not declare.
    const std::pair<const char*, const char*> bad[] = {
        {R"("features": ["GLOSS"])", "\"features\" maps property names to defines"},
        {R"("features": {"_Gloss": "2GLOSS"})",
         "feature of '_Gloss': the define is a name like \"SPECULAR\""},
        {R"("features": {"_Gloss": 1})", "feature of '_Gloss': the define is a name like \"SPECULAR\""},
        {R"("features": {"_Shine": "SHINE"})",
         "feature 'SHINE' names '_Shine', which is not among the shader's properties"},
    };
    for (auto [features, message] : bad) {
        try {
            Shader::FromDescription(nlohmann::json::parse("{" + base + features + "}"), "");
            // Reached only when nothing was thrown. ADD_FAILURE records that and lets the loop go
            // on to the other cases.
            ADD_FAILURE() << features << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST_F(MaterialTest, PropertiesReadBackTheirTypeAndFallBackToTheShaderDefaults) {
    Material m("Edgecart/Lit");
    EXPECT_EQ(m.GetColor("_Color"), Color::White()) << "declared default";
    EXPECT_TRUE(m.HasProperty("_Glossiness"));
    EXPECT_FALSE(m.HasProperty("_FogDensity"));
    // The shader does not declare this property, so reading it gives 0 instead of an error; once
    // set below, it exists on the material all the same.
    EXPECT_FLOAT_EQ(m.GetFloat("_FogDensity"), 0);

    m.SetFloat("_FogDensity", 0.01f);
    m.SetInt("_UseHeightFog", 1);
    m.SetColor("_SunColor", {0.5f, 0.25f, 1, 1});
    m.SetVector("_Offset", {1, 2, 3, 4});
    Matrix4x4 inv = glm::translate(Matrix4x4(1.0f), Vector3(1, 2, 3));
    m.SetMatrix("_InverseView", inv);
    auto tex = Texture2D::Builtin("black");
    m.SetTexture("_MainTex", tex);

    EXPECT_FLOAT_EQ(m.GetFloat("_FogDensity"), 0.01f);
    EXPECT_EQ(m.GetInt("_UseHeightFog"), 1);
    EXPECT_FLOAT_EQ(m.GetFloat("_UseHeightFog"), 1.0f) << "an integer reads as a float too";
    EXPECT_EQ(m.GetColor("_SunColor"), Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(m.GetVector("_Offset"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.GetMatrix("_InverseView"), inv);
    EXPECT_EQ(m.mainTexture(), tex);
    EXPECT_TRUE(m.HasProperty("_FogDensity"));
    // An id stands for the name across all materials, so setting by id and reading by name must
    // meet in one value.
    int id = Shader::PropertyToID("_FogDensity");
    m.SetFloat(id, 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_FogDensity"), 0.5f) << "ids and names reach the same property";
}

TEST_F(MaterialTest, CopiesAreIndependent) {
    Material a("Edgecart/Unlit");
    a.SetColor("_Color", {1, 0, 0, 1});
    a.SetRenderQueue(2100);
    // The copy takes over the values and the queue but shares the shader, and its name gains a
    // suffix that tells it from the original.
    Material b(a);
    b.SetColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(a.GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_EQ(b.GetColor("_Color"), Color(0, 1, 0, 1));
    EXPECT_EQ(b.renderQueue(), 2100);
    EXPECT_EQ(b.shader(), a.shader());
    EXPECT_EQ(b.name, a.name + " (Instance)");
}

TEST_F(MaterialTest, RendererMaterialIsAPerObjectCopyMadeOnce) {
    auto shared = std::make_shared<Material>("Edgecart/Lit");
    GameObject& a = CreatePrimitive(PrimitiveType::Cube);
    GameObject& b = CreatePrimitive(PrimitiveType::Cube);
    auto* ra = a.GetComponent<MeshRenderer>();
    auto* rb = b.GetComponent<MeshRenderer>();
    ra->sharedMaterial = shared;
    rb->sharedMaterial = shared;

    // The first call copies the shared material and puts the copy in its place on this renderer.
    // Later calls return that copy, so changes made through it stay with this object.
    auto own = ra->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(ra->material(), own) << "made once";
    EXPECT_EQ(ra->sharedMaterial, own);
    own->SetFloat("_Glossiness", 0.9f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Glossiness"), 0) << "the shared material is untouched";
    EXPECT_EQ(rb->sharedMaterial, shared);

    // The new object refers to the original's copy without owning it. Its first call to material()
    // must therefore copy again, or changing one object would change the other.
    GameObject& copy = Instantiate(a);
    auto* rc = copy.GetComponent<MeshRenderer>();
    EXPECT_EQ(rc->sharedMaterial, own) << "a copy starts with the original's material";
    EXPECT_NE(rc->material(), own) << "and makes its own on first use";
    EXPECT_EQ(ra->material(), own);

    // Assigning a shared material ends the use of the earlier copy, so the next call has to make a
    // new one and not hand out the shared material itself.
    ra->sharedMaterial = shared;
    EXPECT_NE(ra->material(), shared) << "a newly shared material is copied again";
}

TEST_F(MaterialTest, MaterialFilesLoadWithTypedValuesAndBadOnesNameTheProperty) {
    AssetStore& store = AssetStore::Get();
    // A virtual file lets the test load by path without writing to disk. Its values cover a colour
    // string, a plain number, an explicit integer, a built-in texture name and an array.
    store.AddVirtualFile("materials/test/Fog.json", nlohmann::json::parse(R"({"shader": "Edgecart/Lit",
        "renderQueue": 2001, "properties": {"_Color": "#FF000080", "_Glossiness": 0.25,
        "_UseHeightFog": {"int": 1}, "_MainTex": "black", "_Dir": [0, 1, 0]}})"));
    auto m = store.Load<Material>("materials/test/Fog.json");
    ASSERT_NE(m, nullptr);
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m->GetColor("_Color").a, 128 / 255.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m->GetInt("_UseHeightFog"), 1);
    EXPECT_EQ(m->GetTexture("_MainTex"), Texture2D::Builtin("black"));
    // An array of three numbers gets 1 as its fourth component when read as a colour.
    EXPECT_EQ(m->GetColor("_Dir"), Color(0, 1, 0, 1));
    EXPECT_EQ(m->renderQueue(), 2001);

    // A string that is neither a colour nor a number fits no use of this property, and the message
    // must name the property so that the faulty entry can be found.
    EXPECT_NE(LoadError(R"({"objects": [{"name": "Box", "components": [{"component": "MeshRenderer",
        "material": {"shader": "Edgecart/Lit", "properties": {"_Glossiness": "shiny"}}}]}]})")
                  .find("_Glossiness"),
              std::string::npos);
    std::string missing =
        LoadError(R"({"objects": [{"name": "Box", "components": [{"component": "MeshRenderer",
        "material": {"shader": "Custom/Nope"}}]}]})");
    EXPECT_NE(missing.find("Custom/Nope"), std::string::npos) << missing;
    // The message has to name the object as well as the shader, since a scene may hold many
    // materials.
    EXPECT_NE(missing.find("Box"), std::string::npos) << missing;
}

TEST_F(MaterialTest, EveryBaseMaterialOfTheAssetsLoads) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AssetsDir() + "/materials")) {
        // The base materials are the files at the top of the folder; the game's sit in subfolders.
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        std::string file = "materials/" + entry.path().filename().string();
        SCOPED_TRACE(file);
        ++count;
        auto m = AssetStore::Get().Load<Material>(file);
        ASSERT_NE(m, nullptr);
        EXPECT_NE(m->shader(), nullptr);
    }
    // Without a lower bound the test would also pass on an empty folder, where the loop checks
    // nothing.
    EXPECT_GE(count, 6);
}

TEST_F(MaterialTest, StencilStateComesFromTheMaterialsStencilProperties) {
    Material m("UI/Default");
    StencilState s = StencilState::FromMaterial(m);
    EXPECT_EQ(s.compare, CompareFunction::Always) << "declared default";
    // The number 6 must arrive as NotEqual, so the stored integers and the order of
    // CompareFunction have to stay in step.
    m.SetInt("_StencilComp", 6);
    m.SetInt("_Stencil", 1);
    m.SetInt("_ColorMask", 0);
    s = StencilState::FromMaterial(m);
    EXPECT_EQ(s.compare, CompareFunction::NotEqual);
    EXPECT_EQ(s.reference, 1);
    EXPECT_EQ(s.colorMask, 0);
    // This shader declares no stencil properties, so the state built from it must come out
    // disabled.
    Material plain("Edgecart/Unlit");
    EXPECT_FALSE(StencilState::FromMaterial(plain).Enabled()) << "no stencil properties, no stencil";
}

} // namespace
} // namespace ec::test
