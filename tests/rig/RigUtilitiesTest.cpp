/*
 * Each test builds a small scene in code, puts a rig tool on an object, drives it by running a
 * frame or calling its methods directly, and compares the result with numbers worked out by hand.
 * Fields are assigned before the tool first runs. The engine and scene are new for every test, so
 * no objects are shared between them.
 */
#include "Mesh.h"
#include "MeshFilter.h"
#include "RigTest.h"
#include "tools/rig/Bone.h"
#include "tools/rig/CenterOfMesh.h"
#include "tools/rig/EasyConstrait.h"
#include "tools/rig/FromToRot.h"
#include "tools/rig/IKTest.h"
#include "tools/rig/SimpleRememberTr.h"
#include "tools/rig/SkeletonDraw.h"
#include "tools/rig/SpecialRotationHandle.h"

namespace ec {
namespace {

using test::RigTest;

class RigUtilitiesTest : public RigTest {
protected:
    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
};

// The anchor looks along +Z; limits of 45 degrees both ways and a band of 1 to 2 units.
TEST_F(RigUtilitiesTest, RotationHandleStaysWithinItsBandAndAngles) {
    // Length and angles are limited separately. {3, 0, 0} becomes 45 degrees at length 2, so x and
    // z are 2 * 0.70711 = 1.41421. {0, 1.5, 0.01} is already within the band, so its length stays
    // and 1.5 * 0.70711 = 1.06066; the small z gives it a heading that a purely vertical offset
    // would lack.
    struct Case {
        Vector3 handle;
        Vector3 expected;
        float horizontal, vertical;
    } cases[] = {
        {{0, 0, 1.5f}, {0, 0, 1.5f}, 0, 0},                   // inside everything
        {{0, 0, 5}, {0, 0, 2}, 0, 0},                         // too far: pulled to 2
        {{3, 0, 0}, {1.41421f, 0, 1.41421f}, 45, 0},          // 90 degrees right: back to 45, at 2
        {{0, 1.5f, 0.01f}, {0, 1.06066f, 1.06066f}, 0, 45},   // straight up: tilted down to 45
        {{0, -0.2f, 0.2f}, {0, -0.70711f, 0.70711f}, 0, -45}, // too near and below: 1 unit, at -45
    };
    GameObject& anchor = Create("Anchor");
    GameObject& handle = Create("Handle");
    // The angle limits are not set here, so the 45 degrees rest on the component's defaults;
    // changing those changes the expected values.
    auto& h = Create("Tool").AddComponent<SpecialRotationHandle>();
    h.anchorTr = &anchor.transform();
    h.handleTr = &handle.transform();
    h.minDistance = 1;
    h.maxDistance = 2;
    for (const auto& c : cases) {
        handle.transform().SetPosition(c.handle);
        RunFrames(1);
        ExpectNear(handle.transform().Position(), c.expected);
        EXPECT_NEAR(h.currentHorizontal, c.horizontal, 0.05f);
        EXPECT_NEAR(h.currentVertical, c.vertical, 0.05f);
        EXPECT_NEAR(h.currentDistance, Vec3::Magnitude(c.expected), 1e-3f);
    }
}

// The point inside the main object lands on the controller, offset in the controller's frame.
TEST_F(RigUtilitiesTest, ConstraintPutsTheInsidePointOnTheController) {
    GameObject& controller = Create("Controller");
    controller.transform().SetPosition({5, 0, 0});
    // A yaw of 90 degrees turns +Z into +X, so the offset {0, 0, 1} becomes {1, 0, 0} and the grip
    // is expected at 5 + 1 = 6 on x.
    controller.transform().SetRotation(Quat::Euler(0, 90, 0));
    GameObject& main = Create("Main");
    GameObject& inside = Create("Grip", &main);
    inside.transform().SetLocalPosition({0, 1, 0});
    auto& c = controller.AddComponent<EasyConstrait>();
    c.mainObjectTr = &main.transform();
    c.insideObjectTr = &inside.transform();
    c.posOffset = {0, 0, 1};
    RunFrames(1);
    EXPECT_EQ(c.controllerTr.Get(), &controller.transform());
    ExpectNear(inside.transform().Position(), Vector3(6, 0, 0));
    EXPECT_NEAR(Quat::Angle(inside.transform().Rotation(), controller.transform().Rotation()), 0, 0.05f);
}

// Remembered positions give an offset; an anchor takes the target under it, and Undo puts it back once.
TEST_F(RigUtilitiesTest, RememberedOffsetAnchorsAndUndoes) {
    // First takes sibling index 0, so the hand starts at 1 and the index checks below can tell a
    // kept place from a default one.
    GameObject& parent = Create("Parent");
    Create("First", &parent);
    GameObject& target = Create("Hand", &parent);
    auto& tool = Create("Tool").AddComponent<SimpleRememberTr>();
    tool.m_target = &target;
    target.transform().SetPosition({1, 0, 0});
    tool.RememberPos();
    target.transform().SetPosition({1, 2, 0});
    tool.RememberPos();
    // End minus start: {1, 2, 0} - {1, 0, 0} = {0, 2, 0}; swapping the two flips the sign.
    EXPECT_EQ(tool.m_offsetByEnd, Vector3(0, 2, 0));
    tool.SwapStartAndEnd();
    EXPECT_EQ(tool.m_offsetByEnd, Vector3(0, -2, 0));
    tool.SwapStartAndEnd();

    tool.CreateAnchorAtEndPosGO();
    Transform* anchor = parent.transform().Find("HandAnchor");
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->GetSiblingIndex(), 1);
    ExpectNear(anchor->Position(), {1, 0, 0});
    ExpectNear(target.transform().Position(), {1, 2, 0});
    EXPECT_EQ(target.transform().Parent(), anchor);
    tool.Undo();
    EXPECT_EQ(target.transform().Parent(), &parent.transform());
    EXPECT_EQ(target.transform().GetSiblingIndex(), 1);
    ExpectNear(target.transform().Position(), {1, 2, 0});
    EXPECT_EQ(parent.transform().Find("HandAnchor"), nullptr);

    tool.CreateAnchorGO();
    // This anchor lies the other way: the hand ends two units below it, where it stood two above
    // the first one.
    EXPECT_EQ(target.transform().LocalPosition(), Vector3(0, -2, 0));
    tool.Clear();
    EXPECT_TRUE(tool.m_rememberedPositions.empty());
}

TEST_F(RigUtilitiesTest, SkeletonDrawCollectsBonesByPartsOfNames) {
    GameObject& rig = Skeleton("pelvis", {"Pelvis_L", "Pelvis_L/HeadTop", "Pelvis_L/Neck"});
    auto& draw = rig.AddComponent<SkeletonDraw>();
    draw.InitBoneNames1();
    // Matching ignores case, since "pelvis" also finds Pelvis_L, and the object holding the
    // component counts too; Neck contains neither part and is left out.
    draw.boneNameContains = {"pelvis", "Head"};
    draw.ConnectBonesByNames();
    ASSERT_EQ(draw.bones.size(), 3u);
    EXPECT_EQ(draw.bones[0].Get(), &rig.transform());
    EXPECT_EQ(draw.bones[1]->gameObject().name, "Pelvis_L");
    EXPECT_EQ(draw.bones[2]->gameObject().name, "HeadTop");
}

// A chain link keeps its distance to the parent bone and turns to the leading one.
TEST_F(RigUtilitiesTest, BoneKeepsItsParentDistanceAndLooksAtTheLeadingBone) {
    GameObject& parent = Create("Parent");
    GameObject& lead = Create("Lead");
    lead.transform().SetPosition({0, 0, 5});
    GameObject& link = Create("Link");
    link.transform().SetPosition({0, 2, 0});
    auto& bone = link.AddComponent<Bone>();
    bone.parentBone = &parent.transform();
    // Init measures the distance to the parent, so the parent and the link's place must be set
    // before it.
    bone.Init();
    EXPECT_FLOAT_EQ(bone.parentBoneDistance, 2.0f);
    bone.leadingBone = &lead.transform();
    bone.isFixedPosition = true;
    link.transform().SetPosition({0, 4, 0});
    bone.DoUpdate();
    ExpectNear(link.transform().Position(), {0, 2, 0});
    // The aim is taken from the corrected place: {0, 0, 5} - {0, 2, 0} = {0, -2, 5}. From the
    // displaced {0, 4, 0} it would be {0, -4, 5}.
    ExpectNear(link.transform().Forward(), Vec3::Normalized(Vector3(0, -2, 5)));
    RunFrames(1);
    EXPECT_NEAR(bone.quat.w, link.transform().Rotation().w, 1e-6f);

    auto& f = link.AddComponent<FromToRot>();
    f.fromRotation = &lead.transform();
    f.SetupQuaternion();
    EXPECT_NEAR(Quat::Angle(f.quat, Quaternion(1, 0, 0, 0)), 0, 0.01f);
    Quaternion turn = Quat::Euler(0, 90, 0);
    f.isInverseFirst = true;
    // The inverse of a turn combined with the same turn cancels out; without the inverse the two
    // quarter turns would add up to 180 degrees.
    EXPECT_NEAR(Quat::Angle(f.GetQ(turn, turn), Quaternion(1, 0, 0, 0)), 0, 0.01f);
}

// The marker stands at the object's position plus the mesh's centre scaled by the object's scale.
TEST_F(RigUtilitiesTest, CentreMarkerStandsAtTheScaledMeshCentre) {
    GameObject& go = Create("Shape");
    go.transform().SetPosition({1, 0, 0});
    go.transform().SetLocalScale({2, 3, 1});
    auto mesh = std::make_shared<Mesh>();
    // The bounds run from 0 to 2 on each axis, so their centre is {1, 1, 1}; the average of the
    // vertices would be a different point. Scaled by {2, 3, 1} and moved by {1, 0, 0} it gives {3,
    // 3, 1}.
    mesh->SetVertices({{0, 0, 0}, {2, 2, 2}, {0, 2, 0}});
    mesh->SetTriangles({0, 1, 2});
    go.AddComponent<MeshFilter>().sharedMesh = mesh;
    go.AddComponent<CenterOfMesh>().SpawnInCenter();
    Transform* marker = go.transform().Find("Test");
    ASSERT_NE(marker, nullptr);
    ExpectNear(marker->Position(), {3, 3, 1});
    EXPECT_TRUE(Logged("Center: (1.00, 1.00, 1.00), Extents: (1.00, 1.00, 1.00)"));
}

// Each switch hands its settings to the animator's inverse-kinematics pass; the rotation comes from its node.
TEST_F(RigUtilitiesTest, IKSettingsReachTheAnimatorBehindTheirSwitches) {
    GameObject& go = Create("Rig");
    auto& animator = go.AddComponent<Animator>();
    GameObject& target = Create("Target");
    target.transform().SetPosition({1, 2, 3});
    target.transform().SetRotation(Quat::Euler(0, 90, 0));
    auto& ik = go.AddComponent<IKTest>();
    ik.goal = AvatarIKGoal::RightHand;
    ik.goalTarget = &target.transform();
    ik.rotationTr = &target.transform();
    ik.goalValue = 0.7f;
    ik.OnAnimatorIK(0);
    // Both switches are still off, so the pass leaves the weight at 0 although goalValue is 0.7.
    EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
    ik.isSetIKPositionWeight = true;
    ik.isSetIKRotationWeight = true;
    RunFrames(1);
    ik.OnAnimatorIK(0);
    EXPECT_FLOAT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::RightHand), 0.7f);
    EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::RightHand), Vector3(1, 2, 3));
    // goalValue feeds the position weight alone; the rotation weight has its own value, 1 here.
    EXPECT_FLOAT_EQ(animator.GetIKRotationWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_NEAR(Quat::Angle(animator.GetIKRotation(AvatarIKGoal::RightHand), Quat::Euler(0, 90, 0)), 0,
                0.01f);
}

} // namespace
} // namespace ec
