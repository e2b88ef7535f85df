#include "PhysicsTest.h"
#include "TypeBuilder.h"

#include <cmath>
#include <stdexcept>

namespace ec::test {
namespace {

class Thrower : public Behaviour {
    EC_COMPONENT(Thrower, Behaviour)
protected:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

class TriggerTest : public PhysicsTest {
protected:
    GameObject& Zone(const std::string& name, Vector3 position, Vector3 size) {
        GameObject& go = Box(name, position, size);
        go.GetComponent<BoxCollider>()->isTrigger = true;
        return go;
    }
    // The calls of a probe that mention one other object, in order.
    static std::vector<std::string> About(const TriggerProbe& p, const std::string& other) {
        std::vector<std::string> out;
        for (const auto& c : p.calls)
            if (c.ends_with(" " + other))
                out.push_back(c.substr(0, c.find(' ')));
        return out;
    }
    // Collapses runs of "stay" so that a call sequence reads enter, stay, exit.
    static std::vector<std::string> Shape(std::vector<std::string> calls) {
        calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
        return calls;
    }
};

TEST_F(TriggerTest, KinematicCartMovedByItsTransformEntersATriggerOncePerEntry) {
    Box("Track", {0, -0.5f, 0}, {4, 1, 100});
    GameObject& zone = Zone("NextStage", {0, 1, 20}, {6, 4, 2});
    auto& zoneProbe = zone.AddComponent<TriggerProbe>();
    GameObject& cart = Box("Cart", {0, 0.5f, 0}, {1, 1, 2});
    Body(cart, 5, true);
    auto& cartProbe = cart.AddComponent<TriggerProbe>();
    auto& mover = cart.AddComponent<TransformMover>();

    mover.velocity = {0, 0, 10};
    RunSeconds(4); // z from 0 to 40: through the zone once
    EXPECT_EQ(Shape(About(zoneProbe, "Cart")), (std::vector<std::string>{"enter", "stay", "exit"}));
    EXPECT_EQ(Shape(About(cartProbe, "NextStage")), (std::vector<std::string>{"enter", "stay", "exit"}));
    // The boxes overlap over 4 m of travel, 0.4 s at 10 m/s: about 20 steps.
    EXPECT_NEAR(zoneProbe.Count("stay Cart"), 19, 2);
    EXPECT_EQ(About(zoneProbe, "Track").size(), 0u) << "static geometry never pairs with a trigger";

    mover.velocity = {0, 0, -10};
    RunSeconds(4); // and back through it
    EXPECT_EQ(Shape(About(zoneProbe, "Cart")),
              (std::vector<std::string>{"enter", "stay", "exit", "enter", "stay", "exit"}));
    EXPECT_EQ(cartProbe.Count("enter NextStage"), 2);
    EXPECT_EQ(World().TriggerOverlapCount(), 0u);
}

TEST_F(TriggerTest, DisabledColliderNeitherEntersNorIsEntered) {
    GameObject& zone = Zone("Zone", {0, 0, 5}, {4, 4, 4});
    auto& zoneProbe = zone.AddComponent<TriggerProbe>();
    GameObject& cart = Box("Cart", {0, 0, 0}, {1, 1, 1});
    Body(cart, 1, true);
    auto& cartCollider = *cart.GetComponent<BoxCollider>();
    auto& mover = cart.AddComponent<TransformMover>();
    cartCollider.SetEnabled(false);
    mover.velocity = {0, 0, 10};
    RunSeconds(0.5f); // right into the middle of the zone
    mover.SetEnabled(false);
    EXPECT_TRUE(zoneProbe.calls.empty());

    cartCollider.SetEnabled(true); // switched on inside: enters once
    RunSeconds(0.2f);
    EXPECT_EQ(zoneProbe.Count("enter Cart"), 1);

    zoneProbe.calls.clear();
    zone.GetComponent<BoxCollider>()->SetEnabled(false); // the trigger switched off: no more calls at all
    RunSeconds(0.2f);
    EXPECT_TRUE(zoneProbe.calls.empty());
    EXPECT_EQ(World().TriggerOverlapCount(), 0u);
}

TEST_F(TriggerTest, PartsOfABodyReportToTheirObjectsAndToTheBodysObject) {
    GameObject& zone = Zone("Zone", {0, 0, 0}, {10, 10, 10});
    auto& zoneProbe = zone.AddComponent<TriggerProbe>();
    GameObject& cart = Create("Cart");
    cart.transform().SetPosition({0, 0, 20});
    Body(cart, 1, true);
    auto& cartProbe = cart.AddComponent<TriggerProbe>();
    GameObject& bumper = Box("Bumper", {0, 0, 21}, {1, 1, 1}, &cart);
    auto& bumperProbe = bumper.AddComponent<TriggerProbe>();
    Box("Seat", {0, 1, 20}, {1, 1, 1}, &cart);

    cart.transform().SetPosition({0, 0, 0});
    RunFrames(2);
    EXPECT_EQ(zoneProbe.Count("enter Bumper"), 1);
    EXPECT_EQ(zoneProbe.Count("enter Seat"), 1);
    EXPECT_EQ(bumperProbe.calls, (std::vector<std::string>{"enter Zone"}));
    EXPECT_EQ(cartProbe.Count("enter Zone"), 2) << "the body's object hears of each of its colliders";
}

TEST_F(TriggerTest, SleepingBodyInsideATriggerStaysInsideUntilItLeaves) {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& zone = Zone("Zone", {0, 1, 0}, {4, 2, 4});
    auto& zoneProbe = zone.AddComponent<TriggerProbe>();
    GameObject& crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody& rb = Body(crate, 1);
    RunSeconds(4);
    ASSERT_TRUE(rb.IsSleeping());
    zoneProbe.calls.clear();
    RunSeconds(0.5f);
    EXPECT_NEAR(zoneProbe.Count("stay Crate"), 25, 1) << "one stay per step while it sleeps inside";
    rb.MovePosition({10, 0.5f, 0});
    RunSeconds(0.1f);
    EXPECT_EQ(zoneProbe.Count("exit Crate"), 1);
}

TEST_F(TriggerTest, AnExceptionInATriggerHookIsLoggedAndTheOthersStillHear) {
    ExpectError("Exception in Thrower.OnTriggerEnter on 'Zone': boom");
    GameObject& zone = Zone("Zone", {0, 0, 0}, {4, 4, 4});
    zone.AddComponent<Thrower>();
    auto& probe = zone.AddComponent<TriggerProbe>();
    GameObject& ball = Ball("Ball", {0, 0, 0}, 0.5f);
    Body(ball, 1, true);
    RunFrames(2);
    EXPECT_TRUE(Logged("Exception in Thrower.OnTriggerEnter on 'Zone': boom"));
    EXPECT_EQ(probe.Count("enter Ball"), 1);
}

TEST_F(TriggerTest, OverlapIsExactForTurnedBoxesAndRoundShapes) {
    // A unit box trigger; a unit box turned 45 degrees about y (its corner reaches sqrt(0.5) from its centre)
    // and a ball of radius 0.5 come at it along x and along the diagonal.
    Zone("Zone", {0, 0, 0}, {1, 1, 1});
    GameObject& box = Box("Box", {100, 0, 0}, {1, 1, 1});
    box.transform().SetRotation(Quat::Euler(0, 45, 0));
    Body(box, 1, true);
    GameObject& ball = Ball("Ball", {-100, 0, 0}, 0.5f);
    Body(ball, 1, true);
    const float corner = std::sqrt(0.5f);
    struct Case {
        GameObject* who;
        Vector3 at;
        bool inside;
    };
    const Case cases[] = {
        {&box, {0.5f + corner - 0.01f, 0, 0}, true},
        {&box, {0.5f + corner + 0.01f, 0, 0}, false},
        {&box, {0.5f + corner - 0.01f, 0.99f, 0}, true}, // edge to face, near the top
        {&box, {0.5f + corner - 0.01f, 1.01f, 0}, false},
        {&ball, {0.99f, 0, 0}, true},
        {&ball, {1.01f, 0, 0}, false},
        // Past the trigger's edge on the diagonal: the bounds overlap, the shapes do not. (Bullet rounds a
        // box's edges by its 0.04 margin, hence the wider step inwards.)
        {&ball, {0.5f + 0.5f * corner + 0.01f, 0.5f + 0.5f * corner + 0.01f, 0}, false},
        {&ball, {0.5f + 0.5f * corner - 0.03f, 0.5f + 0.5f * corner - 0.03f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.who->name << " at " << c.at.x << ", " << c.at.y);
        c.who->transform().SetPosition(c.at);
        Step();
        EXPECT_EQ(World().TriggerOverlapCount(), c.inside ? 1u : 0u);
        c.who->transform().SetPosition({0, 100, 0});
        Step();
    }
}

TEST_F(TriggerTest, ManyBodiesAreFoundThroughTheBroadphaseTheSameWay) {
    // Enough bodies that the pass asks Bullet's broadphase tree instead of walking them: every tenth ball
    // sits inside one of the two zones.
    GameObject& a = Zone("A", {0, 0, 0}, {2, 2, 2});
    GameObject& b = Zone("B", {50, 0, 0}, {2, 2, 2});
    auto& probeA = a.AddComponent<TriggerProbe>();
    auto& probeB = b.AddComponent<TriggerProbe>();
    for (int i = 0; i < 600; ++i) {
        Vector3 at = i % 10 == 0 ? Vector3(i % 20 == 0 ? 0.0f : 50.0f, 0, 0) : Vector3(i * 0.1f, 10, 0);
        Body(Ball("Ball" + std::to_string(i), at, 0.25f), 1, true);
    }
    RunFrames(2);
    EXPECT_EQ(World().TriggerOverlapCount(), 60u);
    EXPECT_EQ(probeA.Count("enter Ball0"), 1);
    EXPECT_EQ(probeB.Count("enter Ball10"), 1);
    EXPECT_EQ(probeA.Count("enter Ball1"), 0);
}

TEST_F(TriggerTest, IgnoredLayersDoNotMeetInTriggers) {
    Physics::IgnoreLayerCollision(0, 4);
    GameObject& zone = Zone("Zone", {0, 0, 0}, {4, 4, 4});
    auto& probe = zone.AddComponent<TriggerProbe>();
    GameObject& ball = Ball("Ball", {0, 0, 0}, 0.5f);
    ball.SetLayer(4);
    Body(ball, 1, true);
    RunFrames(2);
    EXPECT_TRUE(probe.calls.empty());
    Physics::IgnoreLayerCollision(0, 4, false);
    RunFrames(2);
    EXPECT_EQ(probe.Count("enter Ball"), 1);
}

EC_DEFINE_TYPE(Thrower)

} // namespace
} // namespace ec::test
