#pragma once
// PhysicsDemoDriver: the physics demonstration scene's driver. On its first frame it fits the compound
// object's collider and drops a few primitives; then every `interval` seconds it puts the force demos back
// and runs them for a second (every other time freezing them after), pushes the ping-pong nodes, moves,
// speeds up and adds to the particles, and flips the tested state machine's parameter and speed. The
// execution-order probe writes its trace for the first `orderProbeFrames` frames and is then switched off.

#include "Engine.h"
#include "prototypes/physics/CreateBoxColliderByInternals.h"
#include "prototypes/physics/ParticleSystemPhysicsDemo.h"
#include "prototypes/physics/PhysicsDemo.h"
#include "prototypes/physics/PingPongPhysic.h"
#include "prototypes/physics/TestAnimator.h"

#include <vector>

namespace ec {

class PhysicsDemoDriver : public Behaviour {
    EC_COMPONENT(PhysicsDemoDriver, Behaviour)

    std::vector<Ref<PhysicsDemo>> demos;
    std::vector<Ref<PingPongPhysic>> pingPongs;
    Ref<ParticleSystemPhysicsDemo> particles;
    Ref<TestAnimator> animatorTest;
    Ref<CreateBoxColliderByInternals> colliderFitter;
    Ref<GameObject> orderProbe;
    int orderProbeFrames = 3;
    float interval = 3;

    template <class V>
    void Reflect(V& v) {
        v.Field("demos", demos);
        v.Field("pingPongs", pingPongs);
        v.Field("particles", particles);
        v.Field("animatorTest", animatorTest);
        v.Field("colliderFitter", colliderFitter);
        v.Field("orderProbe", orderProbe);
        v.Field("orderProbeFrames", orderProbeFrames);
        v.Field("interval", interval);
    }

protected:
    void Start() override;
    void Update() override;

private:
    int frames = 0;
    int round = 0;
    float t = 0;

    void NextRound();
};

} // namespace ec
