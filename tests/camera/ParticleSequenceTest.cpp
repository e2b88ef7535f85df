#include "CameraTest.h"
#include "camera/LevelCompleteExplosion.h"
#include "camera/ParticleSystemsPlay.h"
#include "toolkit/CoroutineActions.h"

namespace ec::test {
namespace {

class ParticleSequenceTest : public CameraTest {
protected:
    ParticleSystem& AddSystem(const std::string& name, GameObject& parent, bool playOnAwake = false) {
        GameObject& go = Create(name, &parent);
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps.main.playOnAwake = playOnAwake;
        ps.main.loop = true;
        return ps;
    }

    // An explosion with records at delays 0, 0.5 and 1 and a lifetime of 1.2 s.
    LevelCompleteExplosion& MakeExplosion() {
        GameObject& go = Create("LevelCompleteExplosion");
        auto& explosion = go.AddComponent<LevelCompleteExplosion>();
        explosion.m_lifetime = 1.2f;
        RunFrames(1); // a frame time to start with, as in a running game
        for (float delay : {0.0f, 0.5f, 1.0f}) {
            LevelCompleteExplosion::Data d;
            d.ps = AddSystem("Burst" + std::to_string(explosion.m_data.size()), go);
            d.m_delay = delay;
            explosion.m_data.push_back(d);
        }
        return explosion;
    }

    static std::vector<bool> Playing(const std::vector<ParticleSequenceData>& records) {
        std::vector<bool> out;
        for (const auto& d : records)
            out.push_back(d.ps->isPlaying());
        return out;
    }
    static std::vector<bool> Started(const std::vector<ParticleSequenceData>& records) {
        std::vector<bool> out;
        for (const auto& d : records)
            out.push_back(d.m_isStarted);
        return out;
    }
};

TEST_F(ParticleSequenceTest, RecordsStartAtTheirDelaysAndAllStopTheFrameAfterTheLifetime) {
    LevelCompleteExplosion& explosion = MakeExplosion();
    ASSERT_EQ(LevelCompleteExplosion::Instance().Get(), &explosion);
    explosion.PlayEffect();
    EXPECT_EQ(Playing(explosion.m_data), (std::vector<bool>{true, false, false})) << "delay 0 plays at once";

    // Frame k of the sequence has timer (k + 1) / 60: a record plays once its delay is below the timer.
    int frame = 0;
    while (explosion.m_data[2].m_isStarted == false && frame < 200) {
        RunFrames(1);
        ++frame;
        const float timer = (frame + 1) * kFrameTime;
        EXPECT_EQ(explosion.m_data[1].m_isStarted, 0.5f < timer + 1e-4f) << "frame " << frame;
    }
    EXPECT_NEAR((frame + 1) * kFrameTime, 1.0f, 2 * kFrameTime) << "the last record starts after 1 s";
    EXPECT_EQ(Playing(explosion.m_data), (std::vector<bool>{true, true, true}));

    // The timer reaches 1.2 s on frame 71 of the sequence; the frame after stops everything.
    while (Playing(explosion.m_data)[0] && frame < 200) {
        RunFrames(1);
        ++frame;
    }
    EXPECT_NEAR(frame, 72, 1);
    EXPECT_EQ(Playing(explosion.m_data), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Started(explosion.m_data), (std::vector<bool>{false, false, false}));

    explosion.PlayEffect();
    EXPECT_TRUE(explosion.m_data[0].ps->isPlaying()) << "the sequence runs again";
}

TEST_F(ParticleSequenceTest, ASecondSequenceSharesTheMarksUntilTheFirstEndsAndClearsThem) {
    LevelCompleteExplosion& explosion = MakeExplosion();
    explosion.PlayEffect();
    RunSeconds(0.3f);
    explosion.PlayEffect(); // a second timer at 0 while the first is at 0.3 s
    RunSeconds(0.6f);
    EXPECT_EQ(Playing(explosion.m_data), (std::vector<bool>{true, true, false}))
        << "the second timer skips what the first started";
    RunSeconds(0.35f); // the first timer passed 1.2 s: everything stopped, marks cleared
    RunFrames(1);
    // The second timer (about 0.97 s) is past delays 0 and 0.5 and plays those again, not yet the third.
    EXPECT_EQ(Playing(explosion.m_data), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Started(explosion.m_data), (std::vector<bool>{true, true, false}));
    RunSeconds(0.1f);
    EXPECT_TRUE(explosion.m_data[2].ps->isPlaying());
    RunSeconds(0.2f);
    EXPECT_EQ(Playing(explosion.m_data), (std::vector<bool>{false, false, false})) << "the second ended too";
}

TEST_F(ParticleSequenceTest, ParticleSystemsPlayRunsTheSameSequenceAndRestartsSystemsByActivation) {
    Create("CoroutineActions").AddComponent<CoroutineActions>();
    GameObject& go = Create("Fireworks");
    auto& player = go.AddComponent<ParticleSystemsPlay>();
    player.m_lifetime = 0.5f;
    for (float delay : {0.0f, 0.25f}) {
        ParticleSystemsPlay::Data d;
        d.ps = AddSystem("Rocket", go, true);
        d.m_delay = delay;
        player.m_data.push_back(d);
    }
    player.PlayEffect();
    RunSeconds(0.3f);
    EXPECT_EQ(Playing(player.m_data), (std::vector<bool>{true, true}));
    RunSeconds(0.3f);
    EXPECT_EQ(Playing(player.m_data), (std::vector<bool>{false, false}));

    player.SimplePlayEffects(0.5f);
    RunSeconds(0.4f);
    EXPECT_EQ(Playing(player.m_data), (std::vector<bool>{false, false})) << "not before the delay";
    RunSeconds(0.2f);
    EXPECT_EQ(Playing(player.m_data), (std::vector<bool>{true, true}))
        << "off and on again: playing on activation";
    for (const auto& d : player.m_data)
        EXPECT_TRUE(d.ps->gameObject().ActiveSelf());
}

} // namespace
} // namespace ec::test
