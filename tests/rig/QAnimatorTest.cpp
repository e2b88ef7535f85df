#include "tools/rig/QAnimator.h"

#include "Animator.h"
#include "BoxCollider.h"
#include "RigTest.h"
#include "SkinnedMeshRenderer.h"
#include "tools/rig/QBone.h"
#include "tools/rig/QRemover.h"

namespace ec {
namespace {

using test::ExpectError;
using test::RigTest;

class QAnimatorTest : public RigTest {
protected:
    QAnimator& Follower(GameObject& invisible, GameObject& visible) {
        auto& q = Create("Follower").AddComponent<QAnimator>();
        q.invisibleRoot = &invisible.transform();
        q.visibleRoot = &visible.transform();
        return q;
    }
};

// The visible copy has one bone more than the animated one.
TEST_F(QAnimatorTest, CopiesDifferingByOneBonePairByNameAndFailOnCountWithout) {
    ExpectError("invisibleRoot is null");
    ExpectError("visibleRoot is null");
    ExpectError("Object count dont match, invisible count: 3, visible count: 4");
    struct Case {
        bool useNames;
        size_t pairs;
        bool error;
    } cases[] = {{true, 3, false}, {false, 0, true}};
    for (const auto& c : cases) {
        engine->NewScene("Case");
        GameObject& invisible = Skeleton("Anim", {"Hips", "Hips/Spine", "Hips/Spine/Head"});
        GameObject& visible = Skeleton("Body", {"Hips", "Hips/Spine", "Hips/Spine/Extra", "Hips/Spine/Head"});
        QAnimator& q = Follower(invisible, visible);
        q.useNames = c.useNames;
        q.Init();
        EXPECT_EQ(q.isInited, !c.error) << c.useNames;
        ASSERT_EQ(q.controllableBones.size(), c.pairs) << c.useNames;
        EXPECT_EQ(Logged("Object count dont match, invisible count: 3, visible count: 4"), c.error);
        if (c.pairs) {
            EXPECT_EQ(q.controllableBones[2].tr.Get(), &At(visible, "Hips/Spine/Head"));
            EXPECT_EQ(q.controllableBones[2].animationBone.Get(), &At(invisible, "Hips/Spine/Head"));
            EXPECT_EQ(At(visible, "Hips/Spine/Head").gameObject().GetComponent<QBone>()->Record().tr.Get(),
                      &At(visible, "Hips/Spine/Head"));
            EXPECT_EQ(At(visible, "Hips/Spine/Extra").gameObject().GetComponent<QBone>(), nullptr);
        }
        for (auto* root : {"invisibleRoot", "visibleRoot"}) {
            QAnimator& empty = Create("Empty").AddComponent<QAnimator>();
            (root[0] == 'i' ? empty.visibleRoot : empty.invisibleRoot) = &visible.transform();
            empty.Init();
            EXPECT_TRUE(Logged(std::string(root) + " is null"));
        }
    }
}

// A weapon with its own Animator under the animated root is skipped, and so is the node at the same path
// under the visible root, with their sub-trees, even without the name filter.
TEST_F(QAnimatorTest, SubTreeWithItsOwnAnimatorIsSkippedOnBothSides) {
    GameObject& invisible = Skeleton("Anim", {"Hips", "Hips/Weapon", "Hips/Weapon/Blade", "Hips/Spine"});
    GameObject& visible = Skeleton("Body", {"Hips", "Hips/Weapon", "Hips/Weapon/Blade", "Hips/Spine"});
    At(invisible, "Hips/Weapon").gameObject().AddComponent<Animator>();
    QAnimator& q = Follower(invisible, visible);
    q.useNames = false;
    q.Init();
    ASSERT_TRUE(q.isInited);
    ASSERT_EQ(q.controllableBones.size(), 2u);
    EXPECT_EQ(q.controllableBones[0].tr->gameObject().name, "Hips");
    EXPECT_EQ(q.controllableBones[1].tr->gameObject().name, "Spine");
    // Without the switch the weapon's bones pair too.
    q.isIgnoreBonesWithAnimatorOnIt = false;
    q.Init();
    EXPECT_EQ(q.controllableBones.size(), 4u);
}

// A curve that is 1 up to half a unit and 0 from one unit on: a bone knocked two units away stays where it
// is; put back within reach it is pulled onto its twin again.
TEST_F(QAnimatorTest, DistanceBasedWeightStopsBeyondReachAndResumesWithin) {
    GameObject& invisible = Skeleton("Anim", {"Hips"});
    GameObject& visible = Skeleton("Body", {"Hips"});
    QAnimator& q = Follower(invisible, visible);
    q.isUseWeight = true;
    q.isUseWeightDistanceBased = true;
    q.weightCurve = AnimationCurve({{0, 1, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    q.Init();
    EXPECT_TRUE(q.IsAnimationCurveShow());
    EXPECT_FALSE(q.IsWeightShow());
    Transform& bone = At(visible, "Hips");
    Transform& twin = At(invisible, "Hips");
    twin.SetPosition({0, 1, 0});
    RunFrames(2);
    EXPECT_EQ(bone.Position(), twin.Position());

    bone.SetPosition({2, 1, 0});
    RunFrames(10);
    EXPECT_EQ(bone.Position(), Vector3(2, 1, 0));

    bone.SetPosition({0.3f, 1, 0});
    twin.SetRotation(Quat::Euler(0, 90, 0));
    RunFrames(2);
    EXPECT_EQ(bone.Position(), twin.Position());
    EXPECT_NEAR(Quat::Angle(bone.Rotation(), twin.Rotation()), 0, 0.01f);
}

// A fixed weight of one half closes half the gap every physics step.
TEST_F(QAnimatorTest, FixedWeightClosesItsShareOfTheGapEachStep) {
    GameObject& invisible = Skeleton("Anim", {"Hips"});
    GameObject& visible = Skeleton("Body", {"Hips"});
    QAnimator& q = Follower(invisible, visible);
    q.isUseWeight = true;
    q.weight = 0.5f;
    q.Init();
    EXPECT_TRUE(q.IsWeightShow());
    RunFrames(1);
    At(invisible, "Hips").SetPosition({4, 1, 0});
    engine->Frame(0.02f); // one physics step
    EXPECT_NEAR(At(visible, "Hips").Position().x, 2.0f, 1e-4f);
}

// Pairing stored with the scene: the marker on Spine says position only (1); on the first frame the
// record takes that over, so the rotation is not copied, and edits through the marker reach the record.
// ActiveState (8) on Head makes it follow its twin's activity.
TEST_F(QAnimatorTest, FirstFrameTakesOverTheSyncKindsOfTheMarkers) {
    LoadScene(R"({"objects": [
        {"name": "Anim", "children": [{"name": "Spine", "children": [{"name": "Head"}]}]},
        {"name": "Body", "children": [{"name": "Spine", "position": [5, 0, 0],
            "components": [{"component": "QBone", "controllableBone": {"syncTypes": 1}}],
            "children": [{"name": "Head", "components": [{"component": "QBone",
                          "controllableBone": {"syncTypes": 8}}]}]}]},
        {"name": "Follower", "components": [{"component": "QAnimator", "isInited": true,
            "invisibleRoot": "Anim", "visibleRoot": "Body",
            "controllableBones": [{"tr": "Body/Spine", "animationBone": "Anim/Spine", "syncTypes": -1},
                                  {"tr": "Body/Spine/Head", "animationBone": "Anim/Spine/Head", "syncTypes": -1}]}]}]})");
    auto* q = GameObject::Find("Follower")->GetComponent<QAnimator>();
    Transform& twin = GameObject::Find("Anim/Spine")->transform();
    twin.SetRotation(Quat::Euler(0, 90, 0));
    RunFrames(2);
    EXPECT_EQ(SyncFlags(q->controllableBones[0].syncTypes), 1);
    EXPECT_EQ(SyncFlags(q->controllableBones[1].syncTypes), 8);
    Transform& bone = GameObject::Find("Body/Spine")->transform();
    EXPECT_EQ(bone.Position(), twin.Position());
    EXPECT_NEAR(Quat::Angle(bone.Rotation(), Quaternion(1, 0, 0, 0)), 0, 0.01f);
    bone.gameObject().GetComponent<QBone>()->Record().syncTypes = SyncTypes::Rotation;
    RunFrames(2);
    EXPECT_NEAR(Quat::Angle(bone.Rotation(), twin.Rotation()), 0, 0.01f);
    GameObject::Find("Anim/Spine/Head")->SetActive(false);
    RunFrames(2);
    EXPECT_FALSE(bone.Find("Head")->gameObject().ActiveSelf());
}

// Removals walk the descendants, and the own node only when asked; outside play they happen at once,
// during play at the end of the frame. Every operation logs its name.
TEST_F(QAnimatorTest, RemoverTreatsTheSubTreeWithAndWithoutItsOwnNode) {
    for (bool own : {false, true})
        for (bool playing : {false, true}) {
            engine->NewScene("Case");
            engine->SetPlaying(playing);
            GameObject& root = Skeleton("Rig", {"Hips", "Hips/Spine"});
            for (GameObject* go :
                 {&root, &At(root, "Hips").gameObject(), &At(root, "Hips/Spine").gameObject()}) {
                go->AddComponent<BoxCollider>();
                go->AddComponent<SkinnedMeshRenderer>();
            }
            auto& remover = root.AddComponent<QRemover>();
            remover.isForCurrentTransformToo = own;
            remover.DisableSMRs();
            EXPECT_EQ(root.GetComponent<SkinnedMeshRenderer>()->IsEnabled(), !own);
            EXPECT_FALSE(
                At(root, "Hips/Spine").gameObject().GetComponent<SkinnedMeshRenderer>()->IsEnabled());
            remover.RemoveColliders();
            EXPECT_EQ(At(root, "Hips").gameObject().GetComponent<BoxCollider>() == nullptr, !playing);
            RunFrames(1);
            EXPECT_EQ(root.GetComponent<BoxCollider>() == nullptr, own) << own << playing;
            EXPECT_EQ(At(root, "Hips").gameObject().GetComponent<BoxCollider>(), nullptr);
            EXPECT_EQ(At(root, "Hips/Spine").gameObject().GetComponent<BoxCollider>(), nullptr);
            EXPECT_TRUE(Logged("DisableSMRs"));
            EXPECT_TRUE(Logged("RemoveColliders"));
        }
}

} // namespace
} // namespace ec
