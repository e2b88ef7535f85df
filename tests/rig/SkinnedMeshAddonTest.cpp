#include "tools/rig/SkinnedMeshAddon.h"

#include "AssetStore.h"
#include "Mesh.h"
#include "RigTest.h"
#include "SkinnedMeshRenderer.h"
#include "tools/rig/CharacterChecker.h"

namespace ec {
namespace {

using test::ExpectError;
using test::RigTest;

// The generated humanoid (the donor) and the vest made for its own copy of the skeleton.
class SkinnedMeshAddonTest : public RigTest {
protected:
    GameObject* character = nullptr;
    GameObject* vest = nullptr;
    SkinnedMeshRenderer* body = nullptr;
    SkinnedMeshRenderer* cloth = nullptr;

    SkinnedMeshAddonTest() {
        character = &Instantiate(AssetStore::Get().LoadTemplate("characters/Humanoid.glb"));
        vest = &Instantiate(AssetStore::Get().LoadTemplate("characters/Vest.glb"));
        body = character->GetComponentInChildren<SkinnedMeshRenderer>();
        cloth = vest->GetComponentInChildren<SkinnedMeshRenderer>();
    }

    SkinnedMeshAddon& Addon() {
        auto& addon = cloth->gameObject().AddComponent<SkinnedMeshAddon>();
        addon.donorMeshRenderer = body;
        return addon;
    }
};

// Every bone of the vest has a bone of the same path in the character: all bind, and in the running game
// the vest deforms with the character's bones.
TEST_F(SkinnedMeshAddonTest, WornMeshBindsEveryBoneByPathNameAndFollowsTheDonor) {
    SkinnedMeshAddon& addon = Addon();
    addon.Editor_InitWithoutRootBoneChange();
    ASSERT_TRUE(addon.IsChangeMade());
    ASSERT_EQ(addon.currentBones.size(), cloth->bones.size());
    EXPECT_EQ(addon.currentNames.front(), "root");
    EXPECT_EQ(addon.donorNames.size(), body->bones.size());
    for (size_t i = 0; i < cloth->bones.size(); ++i) {
        ASSERT_TRUE(addon.currentBones[i]) << i;
        EXPECT_EQ(addon.currentBones[i]->gameObject().name, cloth->bones[i]->gameObject().name);
        EXPECT_TRUE(addon.currentBones[i]->IsChildOf(character->transform()));
    }
    // Outside play the attachment does nothing; while the game runs it hands over the bones.
    addon.AttachMesh();
    EXPECT_TRUE(cloth->bones.front()->IsChildOf(vest->transform()));
    engine->SetPlaying(true);
    addon.AttachMesh();
    EXPECT_TRUE(cloth->bones.front()->IsChildOf(character->transform()));
    Mesh before, after;
    cloth->BakeMesh(before);
    character->transform().Find("Armature/Hips")->SetPosition({0, 3, 0});
    cloth->BakeMesh(after);
    EXPECT_NEAR(after.vertices()[0].y - before.vertices()[0].y, 2.0f, 1e-4f);
}

// A bone of the worn mesh with no twin in the donor stays empty and is named in a warning; the change is
// not made. With all donor nodes (not only the donor mesh's bones) the result is the same here.
TEST_F(SkinnedMeshAddonTest, MissingDonorBoneStaysEmptyAndIsReported) {
    ExpectError("You didnt initialized addon on smr Vest");
    GameObject& pocket =
        Create("Pocket", &vest->transform().Find("Armature/Hips/Spine/Spine1/Spine2")->gameObject());
    cloth->bones.emplace_back(&pocket.transform());
    for (bool selfBones : {false, true}) {
        SkinnedMeshAddon& addon = Addon();
        selfBones ? addon.Editor_InitWithSelfBones() : addon.Editor_InitWithoutRootBoneChange();
        EXPECT_FALSE(addon.IsChangeMade());
        EXPECT_FALSE(addon.currentBones.back());
        EXPECT_TRUE(addon.currentBones.front());
        EXPECT_TRUE(Logged("SkinnedMeshAddon on Vest: no donor bone for root/Spine/Spine1/Spine2/Pocket"));
        DestroyImmediate(&addon);
    }
    // The Init operations are edit-time tools: during play they change nothing.
    engine->SetPlaying(true);
    SkinnedMeshAddon& addon = Addon();
    addon.Editor_InitWithoutRootBoneChange();
    EXPECT_TRUE(addon.currentBones.empty());
}

TEST_F(SkinnedMeshAddonTest, MissingRenderersAreErrorLines) {
    ExpectError("You didnt initialized addon on smr Bare");
    ExpectError("No SkinnedMeshRenderer found on object Bare");
    ExpectError("You didn't have smr");
    engine->SetPlaying(true);
    GameObject& bare = Create("Bare");
    auto& addon = bare.AddComponent<SkinnedMeshAddon>();
    EXPECT_TRUE(Logged("You didnt initialized addon on smr Bare"));
    addon.SetCustomBoneWithSameName();
    EXPECT_TRUE(Logged("No SkinnedMeshRenderer found on object Bare"));
    auto& checker = bare.AddComponent<CharacterChecker>();
    checker.GetAllBoneNamesFromSMR();
    EXPECT_TRUE(Logged("You didn't have smr"));
}

// Root-bone fixes: RB1 always takes the donor's root bone; RB2 only when the names agree; RB3 looks for a
// donor bone of the current root's name when they do not.
TEST_F(SkinnedMeshAddonTest, RootBoneFixes) {
    SkinnedMeshAddon& addon = Addon();
    Transform* donorRoot = body->rootBone.Get();
    Transform* ownRoot = cloth->rootBone.Get();
    addon.RB2();
    EXPECT_EQ(cloth->rootBone.Get(), donorRoot); // both are "Hips"
    cloth->rootBone = vest->transform().Find("Armature/Hips/Spine");
    addon.RB2();
    EXPECT_NE(cloth->rootBone.Get(), donorRoot);
    addon.RB3();
    EXPECT_EQ(cloth->rootBone.Get(), character->transform().Find("Armature/Hips/Spine"));
    cloth->rootBone = ownRoot;
    addon.RB1();
    EXPECT_EQ(cloth->rootBone.Get(), donorRoot);
    cloth->rootBone = vest->transform().Find("Armature/Hips/Spine");
    addon.SetCustomBoneWithSameName();
    EXPECT_EQ(addon.customDonorBoneRoot.Get(), character->transform().Find("Armature/Hips/Spine"));
}

TEST_F(SkinnedMeshAddonTest, CheckerComparesAndCopiesByName) {
    auto& checker = vest->AddComponent<CharacterChecker>();
    checker.GetAllBoneNamesFromSMR();
    ASSERT_EQ(checker.transforms.size(), 25u);
    EXPECT_TRUE(Logged("LeftForeArm"));
    checker.root = &character->transform();
    checker.RefillTransformsListByMatchesInTransform();
    EXPECT_TRUE(checker.transforms.front()->IsChildOf(character->transform()));
    checker.transforms.pop_back();
    checker.GetDifferences();
    EXPECT_EQ(checker.matches.size(), 24u);
    ASSERT_EQ(checker.differences.size(), 1u);
    checker.SetAllBonesFromCurrentTransformsList();
    EXPECT_EQ(cloth->bones.size(), 24u);

    // Two "from" nodes of one name both copy onto the "to" node in turn: the last wins, two matches count.
    GameObject& a = Create("Arm");
    GameObject& b = Create("Arm");
    GameObject& other = Create("Leg");
    GameObject& target = Create("Arm");
    a.transform().SetLocalPosition({1, 0, 0});
    b.transform().SetLocalPosition({2, 0, 0});
    b.transform().SetLocalScale({3, 3, 3});
    checker.from = {&a.transform(), &b.transform(), &other.transform()};
    checker.to = {&target.transform()};
    Call(checker, "CopyFromTo");
    EXPECT_EQ(target.transform().LocalPosition(), Vector3(2, 0, 0));
    EXPECT_EQ(target.transform().LocalScale(), Vector3(3, 3, 3));
    EXPECT_TRUE(Logged("to count: 1, from count: 3, matches: 2"));
}

} // namespace
} // namespace ec
