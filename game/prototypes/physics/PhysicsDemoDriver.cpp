/*
 * Runs the demo scene in timed rounds: Start prepares the objects and fills the timer, Update
 * counts frames and seconds, and NextRound commands whichever demos are assigned. The parity of
 * the round counter is shared by the force demos, the particles and the state machine, so they
 * alternate in step.
 */
#include "prototypes/physics/PhysicsDemoDriver.h"

#include "MeshRenderer.h"
#include "Rigidbody.h"
#include "SphereCollider.h"
#include "prototypes/physics/PrimitiveModule.h"

namespace ec {

void PhysicsDemoDriver::Start() {
    if (colliderFitter)
        colliderFitter->CreateBoxCollider();
    const Vector3 drops[] = {{-0.5f, 6, 3.5f}, {0.3f, 8, 3.3f}, {0.7f, 7, 3.8f}};
    for (const Vector3& at : drops) {
        GameObject& ball = PrimitiveModule::Create(PrimitiveType::Sphere, at, 0.8f);
        ball.AddComponent<SphereCollider>();
        ball.AddComponent<Rigidbody>();
    }
    t = interval; // the first round on the first frame
}

void PhysicsDemoDriver::Update() {
    // The counter rises every frame but the equality holds once: with 3, the probe goes off in the
    // third Update.
    if (++frames == orderProbeFrames && orderProbe)
        orderProbe->SetActive(false);
    t += Time::deltaTime();
    if (t < interval)
        return;
    t = 0;
    NextRound();
}

void PhysicsDemoDriver::NextRound() {
    // The counter starts at 0, so the first round is an even one.
    const bool even = round++ % 2 == 0;
    for (auto& demo : demos) {
        if (!demo)
            continue;
        demo->ResetPos();
        if (even)
            demo->EnableFor1Sec();
        else
            demo->EnableFor1SecAndFreeze();
    }
    for (auto& pingPong : pingPongs)
        if (pingPong)
            pingPong->Execute();
    if (particles) {
        particles->GetParticlesCount();
        if (even)
            particles->VelocityAll();
        else
            particles->MoveAll();
        particles->AddParticle();
    }
    if (animatorTest) {
        // SetBool and SetSpeed read these fields, so each is assigned before its call.
        animatorTest->m_boolValue = even;
        animatorTest->SetBool();
        animatorTest->m_speed = even ? 1.0f : 2.0f;
        animatorTest->SetSpeed();
    }
}

} // namespace ec
