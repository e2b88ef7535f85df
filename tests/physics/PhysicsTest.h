#pragma once
// Fixture of the physics tests: a fresh engine and scene (SceneTest), the physics types registered, the
// process-wide physics settings back at their defaults before and after each test, and small builders
// for boxes, spheres and bodies. Also the probe behaviours the tests observe trigger calls with.

#include "BoxCollider.h"
#include "CapsuleCollider.h"
#include "Physics.h"
#include "PhysicsTypes.h"
#include "PhysicsWorld.h"
#include "Rigidbody.h"
#include "SceneTest.h"
#include "SphereCollider.h"
#include "Time.h"

#include <string>
#include <vector>

namespace ec::test {

// Records the trigger calls it gets as "enter Other", "stay Other", "exit Other".
class TriggerProbe : public Behaviour {
    EC_COMPONENT(TriggerProbe, Behaviour)
public:
    std::vector<std::string> calls;
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }

protected:
    void OnTriggerEnter(Collider& other) override { calls.push_back("enter " + other.gameObject().name); }
    void OnTriggerStay(Collider& other) override { calls.push_back("stay " + other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { calls.push_back("exit " + other.gameObject().name); }
};

// Moves its object by `velocity` every frame, through the transform (the way the game drives its carts).
class TransformMover : public Behaviour {
    EC_COMPONENT(TransformMover, Behaviour)
public:
    Vector3 velocity{0, 0, 0};

protected:
    void Update() override { transform().SetPosition(transform().Position() + velocity * Time::deltaTime()); }
};

class PhysicsTest : public SceneTest {
protected:
    PhysicsTest() {
        RegisterPhysicsTypes();
        Physics::ResetSettings();
    }
    ~PhysicsTest() override { Physics::ResetSettings(); }

    PhysicsWorld& World() { return scene().System<PhysicsWorld>(); }

    GameObject& Box(const std::string& name, Vector3 position, Vector3 size, GameObject* parent = nullptr) {
        GameObject& go = Create(name, parent);
        go.transform().SetPosition(position);
        go.AddComponent<BoxCollider>().size = size;
        return go;
    }
    GameObject& Ball(const std::string& name, Vector3 position, float radius, GameObject* parent = nullptr) {
        GameObject& go = Create(name, parent);
        go.transform().SetPosition(position);
        go.AddComponent<SphereCollider>().radius = radius;
        return go;
    }
    Rigidbody& Body(GameObject& go, float mass = 1, bool kinematic = false) {
        auto& rb = go.AddComponent<Rigidbody>();
        rb.mass = mass;
        rb.isKinematic = kinematic;
        return rb;
    }
    // One physics step of the scene's world, without the rest of a frame.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            World().FixedStep(0.02f);
            World().AfterFixedStep();
        }
    }
};

} // namespace ec::test
