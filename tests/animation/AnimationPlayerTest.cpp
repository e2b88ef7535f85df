/*
 * Plays two clips with different poses through one Animation component and reads back position,
 * weights and state times after a known number of frames. Move takes x from 0 to 10 in a second,
 * so x is ten times its clip time; Hold keeps x at 20 and z at 4, so a blend of the two can be
 * worked out by hand. Playback is controlled by clip name, while the state found under that name
 * holds time, speed, weight and its own wrap mode.
 */
#include "AnimationTestSupport.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

class AnimationPlayerTest : public AnimationTest {
protected:
    AnimationPlayerTest() {
        move = Clip(R"({"name": "Move", "length": 1, "curves": [
            {"property": "position.x", "keys": [[0, 0, 10, 10], [1, 10, 10, 10]]}],
            "events": [{"time": 0.1, "function": "Ping"}]})",
                    "test/move.json");
        hold = Clip(R"({"name": "Hold", "length": 1, "loop": true, "curves": [
            {"property": "position.x", "keys": [[0, 20]]}, {"property": "position.z", "keys": [[0, 4]]}]})",
                    "test/hold.json");
        GameObject& go = Create("Actor");
        go.AddComponent<EventProbe>();
        player = &go.AddComponent<Animation>();
        // Nothing starts by itself, so each test decides the frame on which playback begins.
        player->playAutomatically = false;
        player->clip = move;
        player->clips = {hold};
    }
    float X() const { return player->transform().LocalPosition().x; }

    std::shared_ptr<AnimationClip> move, hold;
    Animation* player = nullptr;
};

TEST_F(AnimationPlayerTest, WrapModes) {
    struct Case {
        WrapMode mode;
        float x; // after 1.5 s of a one-second clip from 0 to 10
        bool playing;
        float normalized; // of the clip's state
    };
    const Case cases[] = {
        {WrapMode::Once, 10, false, 0}, // the last pose stays; the clip stops and rewinds
        {WrapMode::Loop, 5, true, 1.5f},
        {WrapMode::PingPong, 5, true, 1.5f},      // on its way back
        {WrapMode::ClampForever, 10, true, 1.5f}, // plays on at the end
    };
    for (const auto& c : cases) {
        // One player serves all the cases, and Once leaves x at 10, so the pose is put back first.
        player->transform().SetLocalPosition({0, 0, 0});
        player->wrapMode = c.mode;
        ASSERT_TRUE(player->Play("Move"));
        // Stop rewinds the clip, so the second Play starts from 0; the expected times of 1.5 count
        // on that.
        player->Stop();
        player->Play("Move");
        RunFrames(90);
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_NEAR(X(), c.x, 1e-3);
        EXPECT_EQ(player->IsPlaying("Move"), c.playing);
        EXPECT_EQ(player->isPlaying(), c.playing);
        EXPECT_NEAR((*player)["Move"]->normalizedTime(), c.normalized, 1e-4);
        player->Stop();
    }
}

TEST_F(AnimationPlayerTest, TheWrapModeOfAClipThenThePlayerThenTheStateDecides) {
    player->Play("Hold"); // the clip loops
    RunFrames(90);
    EXPECT_TRUE(player->IsPlaying("Hold"));
    player->wrapMode = WrapMode::Once; // the player's mode acts at once, on the clip already playing
    // Hold goes from 1.5 s to 2 s, already past its one-second length, so Once ends it although
    // the clip itself loops.
    RunFrames(30);
    EXPECT_FALSE(player->IsPlaying("Hold"));
    (*player)["Move"]->wrapMode = WrapMode::Loop;
    player->Play("Move");
    // Under the player's Once this would stop after 1 s; at 1.5 s only the state's Loop can keep
    // it going.
    RunFrames(90);
    EXPECT_TRUE(player->IsPlaying("Move")) << "the state's own mode wins";
}

TEST_F(AnimationPlayerTest, PlayingTimesSampleAndEvents) {
    ASSERT_TRUE(player->Play());
    EXPECT_TRUE(player->IsPlaying("Move")) << "Play() plays the default clip";
    AnimationState* s = player->State("Move");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->length(), 1);
    s->time = 0.25; // a jump: the event at 0.1 is not raised
    player->Sample();
    EXPECT_FLOAT_EQ(X(), 2.5f) << "sampled at once";
    // 0.25 + 30/60 = 0.75, and the whole stretch lies after the event at 0.1.
    RunFrames(30);
    EXPECT_TRUE(EventProbe::journal.empty());
    EXPECT_NEAR(s->normalizedTime(), 0.75f, 1e-4);
    s->SetNormalizedTime(0);
    s->speed = 0.5f;
    // 12 frames are 0.2 s, halved by the speed, which just reaches the event and puts x at 1.
    RunFrames(12); // 0.1 s of clip
    EXPECT_EQ(EventProbe::journal, (std::vector<std::string>{"p.Ping"}));
    EXPECT_NEAR(X(), 1, 1e-3);
}

TEST_F(AnimationPlayerTest, CrossFadeBlendsOneClipIntoAnother) {
    player->wrapMode = WrapMode::Loop;
    player->Play("Move");
    RunFrames(6); // x = 1
    player->CrossFade("Hold", 0.5f);
    // 0.25 s of the 0.5 s fade gives each clip half the weight. Move has gone on from 0.1 s to
    // 0.35 s, so x = (3.5 + 20) / 2 = 11.75, and z is half way from 0 to 4.
    RunFrames(15);
    EXPECT_TRUE(player->IsPlaying("Move"));
    EXPECT_TRUE(player->IsPlaying("Hold"));
    EXPECT_NEAR((*player)["Hold"]->weight(), 0.5f, 1e-4);
    EXPECT_NEAR((*player)["Move"]->weight(), 0.5f, 1e-4);
    EXPECT_NEAR(X(), (3.5f + 20) / 2, 1e-3) << "Move at 0.35 s blended with Hold";
    EXPECT_NEAR(player->transform().LocalPosition().z, 2, 1e-3)
        << "only Hold animates z: from the pose before";
    RunFrames(15);
    EXPECT_FALSE(player->IsPlaying("Move")) << "faded out and stopped";
    EXPECT_TRUE(player->IsPlaying("Hold"));
    EXPECT_FLOAT_EQ(X(), 20);
    EXPECT_FLOAT_EQ((*player)["Hold"]->weight(), 1);
}

TEST_F(AnimationPlayerTest, ClipsByNameAndUnknownNames) {
    EXPECT_EQ(player->GetClipCount(), 2) << "the default clip and the listed one";
    EXPECT_EQ(player->GetClip("Hold"), hold);
    EXPECT_EQ(player->GetClip("Idle"), nullptr);
    player->AddClip(hold, "Idle"); // the same clip under another name
    EXPECT_EQ(player->GetClip("Idle"), hold);
    player->Play("Idle");
    RunFrames(1);
    EXPECT_FLOAT_EQ(X(), 20);
    // Removing the name that is playing stops playback but leaves the same clip listed as Hold, so
    // the count falls from 3 to 2.
    player->RemoveClip("Idle");
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->GetClipCount(), 2);

    EXPECT_FALSE(player->Play("Jump"));
    player->CrossFade("Jump");
    EXPECT_EQ(player->State("Jump"), nullptr);
    EXPECT_EQ(CountLogged("Animation on 'Actor': no clip named 'Jump'"), 1u);
}

TEST_F(AnimationPlayerTest, IdleThenLoopAsTheClipPlayerEntityDrivesIt) {
    // The idle part plays once with the player set to loop, then cross-fades into the loop part; the end
    // of the fade settles the idle clip at its end and the loop clip at the fade's length.
    player->Stop();
    player->Play("Move");
    player->Sample();
    player->wrapMode = WrapMode::Loop;
    RunSeconds(0.9f);
    player->State("Move")->time = 0.9;
    player->Sample();
    player->CrossFade("Hold", 0.1f);
    RunSeconds(0.05f);
    EXPECT_TRUE(player->IsPlaying("Move"));
    player->Play("Move");
    // Though the wrap mode is Loop, a time of exactly 1 samples the end pose, x = 10, rather than
    // wrapping to the start.
    player->State("Move")->SetNormalizedTime(1);
    player->Sample();
    EXPECT_FLOAT_EQ(X(), 10);
    player->Play("Hold");
    player->State("Hold")->time = 0.1;
    EXPECT_FALSE(player->IsPlaying("Move"));
    RunFrames(1);
    EXPECT_FLOAT_EQ(X(), 20);
}

TEST_F(AnimationPlayerTest, InstantiateCopiesThePlayingClips) {
    player->wrapMode = WrapMode::Loop;
    player->Play("Move");
    RunFrames(12);
    GameObject& copy = Instantiate(player->gameObject());
    auto* p = copy.GetComponent<Animation>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsPlaying("Move"));
    EXPECT_FLOAT_EQ((*p)["Move"]->normalizedTime(), (*player)["Move"]->normalizedTime());
    player->Stop();
    // The copy goes on from 0.2 s to 0.3 s, so its x is 3. Stop leaves the original's transform as
    // it was, at 2.
    RunFrames(6);
    EXPECT_NEAR(copy.transform().LocalPosition().x, 3, 1e-3);
    EXPECT_NEAR(X(), 2, 1e-3);
}

} // namespace
} // namespace ec::test
