// Ragdolls: limbs held by animation until the character goes limp, then pushed; the push-cart racer.

#include "Animator.h"
#include "RaceTest.h"
#include "Rigidbody.h"
#include "race/BrakingTraces.h"
#include "race/PassengerAnimatorController.h"
#include "race/RagdollController.h"

namespace ec::test {
namespace {

// Three separate limbs of 1 kg (no joints, no gravity, apart from one another), the head among them.
const char* kDoll = R"({"name": "Doll", "components": [
    {"component": "Animator"},
    {"component": "RagdollController", "_head": "Head", "_headForce": 10,
     "_rigidbodiesForceDirection": [0, 2, 0], "_leftFoot": "LeftFoot", "_leftLeg": "LeftLeg",
     "_rightFoot": "RightFoot", "_rightLeg": "RightLeg"}],
  "children": [
    {"name": "Head", "position": [0, 3, 0], "components": [
        {"component": "Rigidbody", "mass": 1, "useGravity": false}, {"component": "SphereCollider", "radius": 0.2}]},
    {"name": "LeftLeg", "position": [-3, 0, 0], "components": [
        {"component": "Rigidbody", "mass": 1, "useGravity": false}, {"component": "BoxCollider"}]},
    {"name": "RightLeg", "position": [3, 0, 0], "components": [
        {"component": "Rigidbody", "mass": 1, "useGravity": false}, {"component": "BoxCollider"}]},
    {"name": "LeftFoot", "position": [-3, -1, 0]},
    {"name": "RightFoot", "position": [3, -1, 0]}]})";

class RagdollTest : public RaceTest {
protected:
    // Colliders are behaviours; their switch is all this test reads.
    static bool Enabled(const RefBase& collider) {
        // The cast goes sideways from the object to its Behaviour part. On a reference it throws
        // std::bad_cast if there is none, so a wrong type fails the test instead of reading as
        // disabled.
        return dynamic_cast<Behaviour&>(*collider.GetObject()).IsEnabled();
    }
};

TEST_F(RagdollTest, LimbsWaitKinematicThenEveryBodyGetsThePushAndTheHeadTwice) {
    GameObject& doll = Instantiate(LoadTemplate(kDoll));
    doll.transform().SetPosition({0, 10, 0});
    auto& ragdoll = *doll.GetComponent<RagdollController>();
    ASSERT_EQ(ragdoll._rigidbodies.size(), 3u);
    // The two lists run in parallel: the collider at an index belongs to the body at the same
    // index.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(ragdoll._rigidbodies[i]->IsKinematic());
        EXPECT_FALSE(Enabled(ragdoll._colliders[i]));
    }
    // The template gives (0, 2, 0). Only the direction is kept, so the strength of the push comes
    // from _headForce alone; otherwise the speeds below would double.
    EXPECT_EQ(ragdoll._rigidbodiesForceDirection, Vector3(0, 1, 0)) << "normalised at creation";
    RunFrames(3);

    Transform& away = Create("Away").transform();
    // The new parent stays at the origin while the doll is at height 10, so a move that kept the
    // local pose under a different parent would be open to view only through the world position
    // compared below.
    ragdoll._ragdollParent = &away;
    const Vector3 before = doll.transform().Position();
    ragdoll.ActivateRagdoll();
    EXPECT_EQ(doll.transform().Parent(), &away);
    EXPECT_EQ(doll.transform().Position(), before) << "the world pose is kept";
    EXPECT_FALSE(ragdoll._animator->IsEnabled());
    // In the template the feet are children of the doll beside the legs, without bodies of their
    // own. They are moved under the legs on activation, or they would stay behind when the legs
    // fly off.
    EXPECT_NE(doll.transform().Find("LeftLeg/LeftFoot"), nullptr) << "the feet follow their legs now";
    EXPECT_NE(doll.transform().Find("RightLeg/RightFoot"), nullptr);

    ragdoll.ActivateRagdoll(); // a tip-over and then the drop: the character goes limp once
    RunFrames(3);              // at least one physics step; a continuous force acts for one step of 0.02 s
    for (size_t i = 0; i < 3; ++i) {
        Rigidbody& body = *ragdoll._rigidbodies[i];
        SCOPED_TRACE(body.gameObject().name);
        EXPECT_FALSE(body.IsKinematic());
        EXPECT_TRUE(Enabled(ragdoll._colliders[i]));
        // Speed gained is force times time over mass: 10 * 0.02 / 1 = 0.2 for a leg, and 0.4 for
        // the head, which is pushed twice. Had the second ActivateRagdoll call pushed again, these
        // would be 0.4 and 0.8, far outside the tolerance.
        const float expected = (&body == ragdoll._head.Get() ? 2 : 1) * 10 * 0.02f;
        EXPECT_NEAR(body.Velocity().y, expected, 1e-4);
        EXPECT_NEAR(body.Velocity().x, 0, 1e-5);
    }
}

TEST_F(RagdollTest, AnInactivePassengerTakesNoChangesAndDoesNotGoLimp) {
    LoadGame({"levels/Level01_Meadow.json"});
    GameObject& passenger = Player().passengerAnimatorController->gameObject();
    // Switched off before the calls, which go to the cart and not to the passenger, so it is up to
    // the cart's side to pass over the inactive one.
    passenger.SetActive(false);
    Player().ActivateRagdoll();
    Player().SetDriftValue(0.7f);
    auto* ragdoll = passenger.GetComponent<RagdollController>();
    EXPECT_FALSE(ragdoll->IsActivated());
    EXPECT_FLOAT_EQ(ragdoll->_animator->GetFloat("Drift"), 0);
    // The racer on the same cart does go limp, which shows that the call took effect and only the
    // passenger was skipped.
    EXPECT_TRUE(Player().RacerAnimatorController().ragdollController->IsActivated());
}

// Uses the Dunes level for its push cart; the test first asserts that flag, as the rest means
// nothing on another kind of cart.
class PushCartTest : public RaceTest {
protected:
    void SetUp() override { LoadGame({"levels/Level02_Dunes.json"}); }
};

TEST_F(PushCartTest, TheRacerLetsGoAtTheZoneAndNeverBrakes) {
    ASSERT_TRUE(CurrentLevel().isPushCart);
    PlayerCartController& cart = Player();
    RacerAnimatorController& racer = cart.RacerAnimatorController();
    // Placed and given speed by hand, so the braking stage can be entered without riding up to the
    // zone.
    cart.transform().SetPosition({-300, 0.1f, -1.4f});
    cart.MovementSpeed = 12;
    cart.EnableBrakingStage();
    RunSeconds(0.15f);
    EXPECT_TRUE(racer.animator->GetCurrentAnimatorStateInfo(0).IsName("LetGo")) << "\"Push\" fired";
    // The pointer stays down from here on. On an ordinary cart this hold would brake, so the two
    // checks below show that the push cart ignores it.
    PointerDown();
    RunFrames(5);
    EXPECT_FALSE(racer.animator->GetBool("IsBraking"));
    EXPECT_FALSE(cart.gameObject().GetComponent<BrakingTraces>()->IsPlaying()) << "no braking dust";
    RunSeconds(0.3f);
    // The racer now hangs under the level and no longer under the cart, so the cart's movement
    // does not carry him along.
    EXPECT_EQ(racer.transform().Parent(), &CurrentLevel().transform()) << "PushCart: the racer stays behind";

    // The call reaches both characters' cart, but only the passenger goes limp.
    cart.ActivateRagdoll();
    EXPECT_FALSE(racer.ragdollController->IsActivated()) << "the pushing racer has no ragdoll";
    EXPECT_TRUE(cart.passengerAnimatorController->ragdollController->IsActivated());
}

} // namespace
} // namespace ec::test
