/*
 * Drives the coin burst of EffectsManager frame by frame. SpawnMoneyEffect3D puts a container
 * under the money holder with one child per coin; the coins scatter for m_timeOfEffectFly, fly to
 * an icon placed relative to the main camera, shrink there, and the container is destroyed. All
 * bursts share one canvas, which is in camera mode while coins fly and returns to overlay when a
 * burst ends. The tests keep Ref handles to containers and coins, because these turn false on
 * destruction where a plain pointer would dangle.
 */
#include "AssetStore.h"
#include "CameraTest.h"
#include "Sound.h"
#include "camera/EffectsManager.h"
#include "toolkit/CoroutineActions.h"

#include <set>

namespace ec::test {
namespace {

// The coin burst with a main camera at the origin looking along +Z, an overlay canvas and a money holder
// at the origin (so a burst's container stands at (0, 0, 3)).
class CoinBurstTest : public CameraTest {
protected:
    // A range of {3, 3} fixes the number of coins at three, so tests that don't care about the
    // draw get a known count. The icon offset (-1, 2, 3) lies about 2.24 units from the container
    // at (0, 0, 3), far outside the 0.02 arrival distance, so a flight is needed.
    CoinBurstTest() {
        camera = &AddMainCamera();
        Create("CoroutineActions").AddComponent<CoroutineActions>();
        canvas = &MakeCanvas();
        holder = &Create("MoneyHolder");
        effects = &Create("Effects").AddComponent<EffectsManager>();
        effects->canvas = canvas;
        effects->m_coinEffect = &LoadTemplate(R"({"name": "CoinBurst"})", "burst.json");
        effects->m_coinModel = &LoadTemplate(R"({"name": "Coin"})", "coin.json");
        effects->m_moneyHolderTr = &holder->transform();
        effects->m_moneyCount = {3, 3};
        effects->m_timeOfEffectFly = 0.5f;
        effects->m_speedOfFlyToIcon = 4;
        effects->m_changeSizeSpeed = 2;
        effects->m_disappearSpeed = 2;
        effects->m_worldMoneyIconPos = {-1, 2, 3};
        RunFrames(1); // a frame time to start with, as in a running game
    }

    // The burst container started last.
    Ref<GameObject> LastContainer() const {
        // New containers are appended to the holder's children, so the highest index is the latest
        // burst. With no burst alive the result is an empty Ref, which callers can test.
        const int n = holder->transform().ChildCount();
        return n ? Ref<GameObject>(holder->transform().GetChild(n - 1).gameObject()) : Ref<GameObject>();
    }

    // Frames until the container is gone, checking on the way that the canvas stays in camera mode.
    int FlyUntilGone(const Ref<GameObject>& container, int maxFrames = 3000) {
        // The cap on frames ends the loop for a burst that never finishes, so a return by itself
        // does not prove that the container is gone.
        int frames = 0;
        while (container && frames < maxFrames) {
            // Checked before the frame is run, not after it: the frame that destroys the container
            // also puts the canvas back to overlay, and a check behind it would fail on that last
            // round.
            EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera) << "frame " << frames;
            RunFrames(1);
            ++frames;
        }
        return frames;
    }

    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    GameObject* holder = nullptr;
    EffectsManager* effects = nullptr;
};

TEST_F(CoinBurstTest, CoinsScatterFlyIntoTheIconAndTheCanvasGoesBackToOverlay) {
    effects->SpawnMoneyEffect3D(250);
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera.Get(), camera);
    EXPECT_EQ(canvas->planeDistance, 6);
    Ref<GameObject> container = LastContainer();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->transform().LocalPosition(), (Vector3{0, 0, 3}));
    ASSERT_EQ(container->transform().ChildCount(), 3);
    std::vector<Ref<Transform>> coins;
    for (int i = 0; i < 3; ++i)
        coins.emplace_back(container->transform().GetChild(i));

    // As long as m_timeOfEffectFly, so the coins are looked at when their scatter has run its
    // course.
    RunSeconds(0.5f);
    for (const auto& c : coins)
        EXPECT_GT(Vec3::Distance(c->Position(), {0, 0, 3}), 0.05f) << "scattered from the container";

    // The icon follows the camera: move the camera while the coins fly.
    camera->transform().SetPosition({0.5f, 0, 0});
    RunFrames(30);
    // The camera is not rotated, so the icon is a plain sum: (0.5, 0, 0) + (-1, 2, 3) = (-0.5, 2,
    // 3).
    const Vector3 icon = Vector3{0.5f, 0, 0} + effects->m_worldMoneyIconPos;
    bool someShrinking = false;
    for (int frame = 0; frame < 600 && container; ++frame) {
        // A coin may be destroyed or switched off before the others are done, hence the test of
        // the handle before anything is read through it. The limit 0.99 keeps rounding of an
        // untouched scale of 1 from counting as shrinking.
        for (const auto& c : coins)
            if (c && c->gameObject().ActiveSelf() && Vec3::Distance(c->Position(), icon) < 0.02f)
                someShrinking = someShrinking || c->LocalScale().x < 0.99f;
        RunFrames(1);
    }
    EXPECT_TRUE(someShrinking) << "coins shrink once at the icon";
    EXPECT_FALSE(container) << "the container is destroyed when every coin is done";
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
}

TEST_F(CoinBurstTest, WithTwoBurstsTheFirstToEndPutsTheCanvasBackWhileTheSecondStillFlies) {
    effects->SpawnMoneyEffect3D(1);
    Ref<GameObject> first = LastContainer();
    // The head start makes the first burst end earlier, giving a stretch in which one is over and
    // the other still flies.
    RunSeconds(0.3f);
    effects->SpawnMoneyEffect3D(2);
    Ref<GameObject> second = LastContainer();
    ASSERT_NE(first.Get(), second.Get());
    FlyUntilGone(first);
    EXPECT_TRUE(second) << "the second burst still flies";
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
    // FlyUntilGone can't be used for the second burst: it expects camera mode in each frame, and
    // the end of the first has already put the canvas back to overlay.
    for (int i = 0; i < 3000 && second; ++i)
        RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
}

TEST_F(CoinBurstTest, TheCoinCountIsDrawnFromTheRangeWithBothEndsIncluded) {
    struct Case {
        Vector2Int range;
        std::set<int> expected;
    };
    for (const Case& c : {Case{{3, 3}, {3}}, Case{{2, 5}, {2, 3, 4, 5}}}) {
        effects->m_moneyCount = c.range;
        std::set<int> seen;
        // No frame runs between the spawns, so the containers pile up and LastContainer has to
        // pick the newest. If the four values of 2..5 are equally likely, the chance that 60 draws
        // miss one is about 1 in 8 million.
        for (int i = 0; i < 60; ++i) {
            effects->SpawnMoneyEffect3D(10);
            seen.insert(LastContainer()->transform().ChildCount());
        }
        EXPECT_EQ(seen, c.expected) << c.range.x << ".." << c.range.y;
    }
}

TEST_F(CoinBurstTest, ACoinExactly0_02FromTheIconStillFliesOneNearerShrinks) {
    // No scatter and one coin at the container's centre, (0, 0, 3): the icon phase starts in the call.
    effects->m_timeOfEffectFly = 0;
    effects->m_moneyCount = {1, 1};
    struct Case {
        float gap;
        bool flies;
    };
    // The arrival test is strict: a distance below 0.02 counts as arrived, 0.02 itself does not.
    // The gap lies along x alone, so the distance is the gap itself, with no other axis to add to
    // it.
    for (const Case& c : {Case{0.02f, true}, Case{0.0199f, false}}) {
        SCOPED_TRACE(c.gap);
        effects->m_worldMoneyIconPos = {c.gap, 0, 3};
        // No frame is run after this call, so the checks see exactly the first step of the icon
        // phase.
        effects->SpawnMoneyEffect3D(1);
        Transform& coin = LastContainer()->transform().GetChild(0);
        if (c.flies) {
            EXPECT_EQ(coin.Position(), (Vector3{c.gap, 0, 3})) << "moved onto the icon";
            EXPECT_EQ(coin.LocalScale().x, 1.0f);
        } else {
            EXPECT_EQ(coin.Position(), (Vector3{0, 0, 3})) << "arrived: it stays";
            // The scale moves as one vector, so the step is measured as a distance over the three
            // axes. A single axis changes by less, the step divided by the square root of 3.
            EXPECT_NEAR(Vec3::Distance(coin.LocalScale(), Vec3::one), effects->m_disappearSpeed * kFrameTime,
                        1e-6)
                << "the scale moves towards 0.001 by the frame's share of the disappear speed";
        }
    }
}

TEST_F(CoinBurstTest, CoinsSpinAboutTheirOwnUpAxisUntilSwitchedOff) {
    effects->m_moneyCount = {1, 1};
    effects->m_rotationSpeed = 30;
    effects->SpawnMoneyEffect3D(1);
    Transform& coin = LastContainer()->transform().GetChild(0);
    const Quaternion before = coin.Rotation();
    RunFrames(1);
    // The speed is in degrees per second, so one frame turns the coin by 30 times the frame time.
    EXPECT_NEAR(Quat::Angle(before, coin.Rotation()), 30 * kFrameTime, 0.01);
    EXPECT_NEAR(Vec3::Distance(before * Vec3::up, coin.Up()), 0, 1e-4) << "about the coin's own up axis";
    coin.gameObject().SetActive(false);
    // The reference rotation is taken one frame after switching off, which leaves room for a last
    // turn in that frame; the two frames after it must change nothing.
    RunFrames(1);
    const Quaternion stopped = coin.Rotation();
    RunFrames(2);
    EXPECT_EQ(coin.Rotation(), stopped);
}

TEST_F(CoinBurstTest, WithoutAMainCameraTheBurstEndsWithAnErrorAndTheCanvasInOverlay) {
    ExpectError("EffectsManager: no main camera for the coins to fly to");
    effects->SpawnMoneyEffect3D(1);
    Ref<GameObject> container = LastContainer();
    RunSeconds(0.2f);
    // At 0.2 s the coins are still in their 0.5 s scatter, so the missing camera is met on the way
    // into the icon phase. The next wait reaches 0.7 s, well past that point.
    camera->gameObject().SetActive(false);
    RunSeconds(0.5f);
    EXPECT_FALSE(container);
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
    EXPECT_TRUE(Logged("EffectsManager: no main camera for the coins to fly to"));
}

TEST_F(CoinBurstTest, TheCoinsSoundRingsOnceWhenTheFirstCoinReachesTheIcon) {
    // Without a device the audio service's voices stand still: a sound once started stays playing.
    Audio& audio = Sound::Install(AssetStore::Install(*engine, AssetsDir()), false);
    effects->SpawnMoneyEffect3D(100);
    Ref<GameObject> container = LastContainer();
    ASSERT_TRUE(container);
    std::vector<Ref<Transform>> coins;
    for (int i = 0; i < container->transform().ChildCount(); ++i)
        coins.emplace_back(container->transform().GetChild(i));
    const Vector3 icon = camera->transform().Position() + effects->m_worldMoneyIconPos;
    // Counts coins that are at the icon or already finished there. A destroyed coin is caught by
    // the first operand, so the later ones never read through an empty handle.
    auto arrived = [&] {
        int n = 0;
        for (const auto& c : coins)
            n += !c || !c->gameObject().ActiveSelf() || Vec3::Distance(c->Position(), icon) < 0.02f;
        return n;
    };
    // The frame that starts the sound is the one in which the first coin gets there.
    int sounds = 0;
    for (int frame = 0; container && frame < 3000; ++frame) {
        // Counting on both sides of the frame pins the sound to it: none there before, at least
        // one after.
        const int before = arrived();
        RunFrames(1);
        if (!audio.IsPlaying("coins"))
            continue;
        ++sounds;
        EXPECT_EQ(before, 0) << "frame " << frame;
        EXPECT_GE(arrived(), 1) << "frame " << frame;
        // Silencing it makes a second ring visible as a new start. Left playing, it would be
        // counted again in each following frame.
        audio.StopEffects();
    }
    EXPECT_FALSE(container);
    EXPECT_EQ(sounds, 1) << "once per burst";
    // The fixture does not set up sound, so the test that installed it also takes it down.
    Sound::Uninstall();
}

} // namespace
} // namespace ec::test
