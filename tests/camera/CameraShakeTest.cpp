/*
 * Tests the camera shake on a camera under a turned rig, from the call of Shake() through the
 * fading offsets to the return to rest. The shaker records rest positions, moves its targets
 * around them frame by frame and clears isShaking at the end, which is the flag the tests wait on.
 * Frames are a sixtieth of a second, so a half-second shake takes about 30 of them.
 */
#include "camera/CameraShake.h"

#include "CameraTest.h"

#include <glm/geometric.hpp>

namespace ec::test {
namespace {

class CameraShakeTest : public CameraTest {
protected:
    static constexpr float kDuration = 0.5f;
    static constexpr float kMagnitude = 0.2f;
    const Vector3 rest{1, 2, 3};

    CameraShakeTest() {
        GameObject& rig = Create("CameraRig");
        // With the rig turned, local and world axes differ, so an offset applied in world space
        // would show up in local z.
        rig.transform().SetRotation(Quat::Euler(15, 30, 0));
        GameObject& cam = Create("Camera", &rig);
        cam.transform().SetLocalPosition(rest);
        target = &cam.transform();
        shake = &Create("Shaker").AddComponent<CameraShake>();
        shake->targets = {Ref<Transform>(target)};
        shake->duration = kDuration;
        shake->magnitude = kMagnitude;
        RunFrames(1); // the first frame records the rest positions
    }

    // Frames from the call of Shake() until the shake is over.
    int FramesUntilRest() {
        int frames = 0;
        // The cap keeps a shake that fails to end from hanging the test; the checks afterwards
        // then fail.
        while (shake->isShaking && frames < 1000) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }

    Transform* target = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, OffsetFadesLinearlyInTheLocalPlaneAndEndsExactlyAtRest) {
    shake->Shake();
    ASSERT_TRUE(shake->isShaking);
    bool moved = false;
    int frames = 0;
    // The offset is checked before the frame runs, so frame 0 is the state straight after Shake().
    for (; shake->isShaking && frames < 100; ++frames) {
        const Vector3 offset = target->LocalPosition() - rest;
        EXPECT_EQ(offset.z, 0.0f) << "frame " << frames << ": local z never changes";
        const float elapsed = frames * kFrameTime;
        // The allowed radius shrinks linearly: at frame 15, 0.2 * (0.5 - 0.25) / 0.5 = 0.1. The
        // offset may be smaller, hence the separate check that the target moved at all.
        const float bound = kMagnitude * (kDuration - elapsed) / kDuration;
        const float radius = glm::length(Vector2(offset.x, offset.y));
        EXPECT_LE(radius, bound + 1e-5f) << "frame " << frames;
        if (frames == 0) {
            EXPECT_LE(radius, 0.2f);
        }
        if (frames == 15) {
            EXPECT_LE(radius, 0.1f + 1e-5f) << "after 0.25 s";
        }
        moved = moved || radius > 0.01f;
        RunFrames(1);
    }
    EXPECT_TRUE(moved) << "the target was never shaken";
    // 0.5 s is 30 frames; one more is allowed for rounding in the summed frame times.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    EXPECT_EQ(target->LocalPosition(), rest) << "exactly back at the recorded position";
}

TEST_F(CameraShakeTest, ShakeWhileShakingChangesNothingAndDoesNotExtendIt) {
    shake->Shake();
    RunFrames(10);
    const Vector3 before = target->LocalPosition();
    shake->Shake();
    EXPECT_EQ(target->LocalPosition(), before) << "the second call moved nothing";
    // Ten of about 30 frames are gone, so 20 or 21 remain. A restarted shake would need 30 again.
    const int remaining = FramesUntilRest();
    EXPECT_GE(remaining, 20);
    EXPECT_LE(remaining, 21);
    EXPECT_EQ(target->LocalPosition(), rest);
}

TEST_F(CameraShakeTest, RestPositionsAreRecordedAnewUnlessTheShakeIsConstant) {
    struct Case {
        bool constant;
        Vector3 expectedRest;
    };
    const Vector3 moved{4, 5, 6};
    // A normal shake records the moved position and ends there; a constant one keeps the first
    // recording and pulls the target back to (1, 2, 3).
    for (const Case& c : {Case{false, moved}, Case{true, rest}}) {
        SCOPED_TRACE(c.constant ? "constant shake" : "fresh rest positions");
        target->SetLocalPosition(rest);
        shake->origPositions = {rest}; // as the first frame recorded them
        shake->isDoingConstantShake = c.constant;
        shake->Shake();
        FramesUntilRest();
        target->SetLocalPosition(moved); // the rig moved between two shakes
        shake->Shake();
        FramesUntilRest();
        EXPECT_EQ(target->LocalPosition(), c.expectedRest);
    }
}

TEST_F(CameraShakeTest, TargetsAddedEmptyOrRemovedDuringAShakeAreHandled) {
    GameObject& other = Create("Other");
    other.transform().SetLocalPosition({7, 0, 0});
    // Constant, but the added target has no recorded rest position yet: the shake records them all.
    shake->isDoingConstantShake = true;
    shake->targets.push_back(Ref<Transform>(other.transform()));
    // There are now three targets but one recorded position, so indexing the old list for the new
    // ones would run past its end.
    shake->targets.push_back(nullptr); // a target left empty in the scene
    shake->Shake();
    RunFrames(5);
    // Destroying the object empties its Ref in mid-shake; the remaining target must still come
    // back to rest.
    DestroyImmediate(&other);
    FramesUntilRest();
    EXPECT_EQ(target->LocalPosition(), rest);
}

TEST_F(CameraShakeTest, DeactivatingTheShakerMidwayPutsTheTargetsBackForTheNextShake) {
    shake->Shake();
    RunFrames(5);
    // The flag and the position are checked without running a frame, so deactivation itself must
    // reset them. A flag left set would make the next Shake() do nothing.
    shake->gameObject().SetActive(false);
    EXPECT_FALSE(shake->isShaking);
    EXPECT_EQ(target->LocalPosition(), rest);
    shake->gameObject().SetActive(true);
    shake->Shake();
    EXPECT_TRUE(shake->isShaking) << "a shake starts again";
    FramesUntilRest();
    EXPECT_EQ(target->LocalPosition(), rest);
}

TEST_F(CameraShakeTest, ASecondShakerRemovesItselfWithTheDuplicateLine) {
    EXPECT_EQ(CameraShake::Instance().Get(), shake);
    GameObject& copy = Create("ShakerCopy");
    copy.AddComponent<CameraShake>();
    RunFrames(1);
    EXPECT_TRUE(Logged("Destroying ShakerCopy, caused by one singleton instance"));
    EXPECT_EQ(GameObject::Find("ShakerCopy"), nullptr);
    EXPECT_EQ(CameraShake::Instance().Get(), shake);
}

} // namespace
} // namespace ec::test
