/*
 * Drives particle systems and trails through simulated frames and checks how many particles or
 * points are alive, rather than how they look. Most particle tests follow one path: build a system
 * on an inactive object, set its modules, activate the object, then step time with RunFrames,
 * RunSeconds or Simulate. Counts depend on elapsed time, so the durations in the tests are chosen
 * to fall clearly before or after a lifetime ends.
 */
#include "ParticleSystem.h"
#include "RenderTypes.h"
#include "SceneTest.h"
#include "TrailRenderer.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

class ParticleTest : public SceneTest {
protected:
    ParticleTest() { RegisterRenderTypes(); }

    // Returns a system on an object that is still inactive, so a test can finish its settings
    // before activation triggers play on awake. The caller must activate the object itself. Rate
    // and speed are zero, so nothing is emitted or moves unless a test asks for it.
    ParticleSystem& Make(bool playOnAwake = true) {
        GameObject& go = Create("Dust");
        go.SetActive(false);
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.main.playOnAwake = playOnAwake;
        ps.main.startLifetime = 1;
        ps.main.startSpeed = 0;
        ps.emission.rateOverTime = 0;
        return ps;
    }
};

TEST_F(ParticleTest, BurstsAndRateEmitTheirCounts) {
    ParticleSystem& ps = Make();
    ps.main.startLifetime = 10;
    ps.main.duration = 2;
    ps.emission.rateOverTime = 30;
    // The second burst has 3 particles, 2 cycles and an interval of 0.25 s, so it fires at 0.5 and
    // again at 0.75.
    ps.emission.bursts = {ParticleBurst{0, 7}, ParticleBurst{0.5f, 3, 2, 0.25f}};
    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.isPlaying()) << "plays on activation";
    RunFrames(1);
    EXPECT_EQ(ps.particleCount(), 7) << "the burst at 0 goes off in the first frame (0.5 by rate not yet)";
    // One frame has already run, so it is taken off to bring the total to exactly one second. The
    // 10 s lifetime keeps deaths out of the count.
    RunSeconds(1.0f - kFrameTime);
    // One second: 30 by rate, 7 at 0, 3 at 0.5 and 3 at 0.75.
    EXPECT_NEAR(ps.particleCount(), 30 + 7 + 3 + 3, 1);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem& ps = Make();
    ps.emission.bursts = {ParticleBurst{0, 5}};
    ps.main.loop = false;
    ps.main.duration = 0.1f;
    ps.gameObject().SetActive(true);
    RunFrames(1);
    EXPECT_EQ(ps.particleCount(), 5);
    // The particles live 1 s. One frame plus 0.9 s stays below that although the 0.1 s cycle is
    // long over; the further 0.15 s takes the total past it.
    RunSeconds(0.9f);
    EXPECT_EQ(ps.particleCount(), 5);
    EXPECT_TRUE(ps.isPlaying()) << "a finished cycle plays on while particles live";
    EXPECT_FALSE(ps.isEmitting());
    RunSeconds(0.15f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleTest, StopEndsEmissionAndStopAndClearRemovesParticles) {
    ParticleSystem& ps = Make(false);
    ps.emission.rateOverTime = 60;
    ps.gameObject().SetActive(true);
    EXPECT_FALSE(ps.isPlaying());
    RunFrames(5);
    EXPECT_EQ(ps.particleCount(), 0) << "not played";
    ps.Play();
    RunFrames(30);
    // Thirty frames at 60 particles a second give about 30, none yet older than the 1 s lifetime;
    // the bound of 20 leaves room for rounding.
    int alive = ps.particleCount();
    EXPECT_GT(alive, 20);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isStopped()) << "particles still alive";
    EXPECT_TRUE(ps.IsAlive());
    RunFrames(5);
    EXPECT_LE(ps.particleCount(), alive);
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.isStopped());
}

TEST_F(ParticleTest, ReactivationRestartsASystemThatPlaysOnAwake) {
    ParticleSystem& ps = Make();
    ps.emission.bursts = {ParticleBurst{0, 4}};
    ps.gameObject().SetActive(true);
    RunFrames(2);
    ps.gameObject().SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    ps.gameObject().SetActive(true);
    RunFrames(1);
    EXPECT_EQ(ps.particleCount(), 4) << "the burst at 0 again";
}

TEST_F(ParticleTest, PlayAndStopReachChildSystems) {
    ParticleSystem& parent = Make(false);
    GameObject& child = Create("Sparks", &parent.gameObject());
    auto& sparks = child.AddComponent<ParticleSystem>();
    sparks.main.playOnAwake = false;
    parent.gameObject().SetActive(true);
    parent.Play();
    EXPECT_TRUE(sparks.isPlaying());
    // Passing false limits the stop to the parent. The later call without arguments shows that
    // children are included by default, as they are for Play.
    parent.Stop(false);
    EXPECT_TRUE(sparks.isPlaying());
    parent.Stop();
    EXPECT_FALSE(sparks.isPlaying());
}

TEST_F(ParticleTest, GetAndSetParticlesRoundTripAndParticlesFallUnderGravity) {
    ParticleSystem& ps = Make();
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps.main.gravityModifier = 1;
    ps.gameObject().SetActive(true);
    Particle p;
    p.position = {0, 10, 0};
    p.velocity = {1, 0, 0};
    p.startLifetime = p.remainingLifetime = 1000;
    // The second argument caps the count, so only two of the three particles are taken.
    ps.SetParticles({p, p, p}, 2);
    std::vector<Particle> out;
    EXPECT_EQ(ps.GetParticles(out), 2);
    ps.Simulate(0.5f);
    ps.GetParticles(out);
    EXPECT_NEAR(out[0].position.x, 0.5f, 1e-4f);
    // The bound is 10 - 4.905 * 0.5, about 7.55. It is reached only if the whole 0.5 s is one step
    // that updates velocity before position; smaller steps would fall less far.
    EXPECT_LT(out[0].position.y, 10 - 0.5f * 9.81f * 0.5f + 1e-3f) << "fell";
    EXPECT_NEAR(out[0].velocity.y, -9.81f * 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(out[0].remainingLifetime, 999.5f);
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
    // Each call builds a fresh system and sets the seed before activation, so nothing carries over
    // from an earlier run except the seed passed in.
    auto positions = [&](uint32_t seed) {
        ParticleSystem& ps = Make();
        ps.shape.shapeType = ParticleSystemShapeType::Sphere;
        ps.main.startSpeed = MinMaxFloat(1, 3);
        ps.emission.bursts = {ParticleBurst{0, 20}};
        ps.randomSeed = seed;
        ps.gameObject().SetActive(true);
        ps.Simulate(0.1f);
        std::vector<Vector3> out;
        for (const Particle& p : ps.Particles()) {
            // Radius 1 plus the top speed of 3 for 0.1 s gives 1.3, with a small margin for
            // rounding.
            EXPECT_LE(glm::length(p.position), 1.0f + 0.3f + 1e-3f)
                << "inside the sphere plus 0.1 s of flight";
            out.push_back(p.position);
        }
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

TEST_F(ParticleTest, SystemsLoadFromSceneData) {
    LoadScene(R"({"objects": [{"name": "Dust", "components": [{"component": "ParticleSystem",
        "main": {"startLifetime": [0.5, 1.0], "startColor": ["#FFFFFF", "#FFFFFF00"], "loop": false},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]},
        "shape": {"shapeType": "Cone", "angle": 15},
        "sizeOverLifetime": {"enabled": true, "size": [[0, 1], [1, 0]]},
        "material": "materials/Dust.json"}]}]})");
    auto* ps = GameObject::Find("Dust")->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->main.startLifetime, MinMaxFloat(0.5f, 1.0f));
    EXPECT_FALSE(ps->main.loop);
    EXPECT_EQ(ps->shape.shapeType, ParticleSystemShapeType::Cone);
    ASSERT_TRUE(ps->sharedMaterial);
    RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    Particle p = ps->Particles()[0];
    // The size curve runs from 1 to 0, so a particle with half its life left is drawn at half its
    // start size. A copy is altered, which leaves the system's own particle alone.
    p.remainingLifetime = p.startLifetime / 2;
    EXPECT_NEAR(ps->CurrentSize(p), p.startSize * 0.5f, 1e-3f);
}

class TrailTest : public SceneTest {
protected:
    TrailTest() { RegisterRenderTypes(); }
};

TEST_F(TrailTest, PointsFollowTheObjectAndAgeOut) {
    GameObject& cart = Create("Wheel");
    auto& trail = cart.AddComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i) {
        cart.transform().SetPosition({0, 0, i * 0.05f});
        RunFrames(1);
    }
    // The object passes z = 0 to 0.45 in steps of 0.05, and points are laid at 0, 0.1, 0.2, 0.3
    // and 0.4. Ten frames are far shorter than the 0.5 s point lifetime, so none has expired.
    EXPECT_EQ(trail.positionCount(), 5) << "a point per 0.1 units";
    EXPECT_EQ(trail.GetPosition(0), Vector3(0, 0, 0));
    trail.emitting = false;
    // After 0.3 s the newest points are still younger than 0.5 s; after 0.6 s even the last one is
    // too old.
    RunSeconds(0.3f);
    EXPECT_GT(trail.positionCount(), 0);
    RunSeconds(0.3f);
    EXPECT_EQ(trail.positionCount(), 0) << "points keep aging with emission off";
    // A jump while emission is off must add nothing. Turning it on again starts with a single
    // point, not a line from the old place.
    cart.transform().SetPosition({0, 0, 5});
    RunFrames(2);
    EXPECT_EQ(trail.positionCount(), 0);
    trail.emitting = true;
    RunFrames(1);
    EXPECT_EQ(trail.positionCount(), 1);
}

} // namespace
} // namespace ec::test
