/*
 * Checks the helpers between raw input and the interface: the tap effect spawner, the test for a
 * pointer over the interface, swipe tracing, and projection between screen and world. The spawner
 * tests assemble a scene from text and step it frame by frame, while the raycast tests lay out two
 * overlapping elements and probe points on a 540 by 960 screen. UIRaycaster is used through static
 * calls and keeps the raycasters it was given or has found, so the order of InitRaycasters and the
 * queries matters.
 */
#include "AssetStore.h"
#include "Camera.h"
#include "InterfaceTest.h"
#include "ParticleSystem.h"
#include "SwipeDetector.h"
#include "toolkit/RaycastHelper.h"
#include "toolkit/SwipeSystem.h"
#include "toolkit/TapSpawner.h"
#include "toolkit/UIRaycaster.h"

namespace ec::test {
namespace {

class TapSpawnerTest : public InterfaceTest {
protected:
    // A camera at the origin looking along +z, a tap effect template, and a spawner 5 units in front of it
    // with `reusable` placed-beforehand effects (inactive).
    TapSpawner& MakeSpawner(int reusable, bool withCamera = true) {
        // Has to exist before the scene loads, because the spawner's "_tapEffectPrefab" refers to
        // this path.
        AssetStore::Get().AddVirtualFile("test/Tap.json", nlohmann::json::parse(R"(
            {"name": "Tap", "components": [{"component": "ParticleSystem"}]})"));
        // Builds the list of references to the effects placed beforehand: for 2 it is "Pool/Tap0",
        // "Pool/Tap1", and for 0 it stays empty, so the JSON array is "[]". The loop after it
        // builds the matching objects in the same order.
        std::string taps;
        for (int i = 0; i < reusable; ++i)
            taps += std::string(i ? ", " : "") + "\"Pool/Tap" + std::to_string(i) + "\"";
        std::string pool;
        for (int i = 0; i < reusable; ++i)
            pool += std::string(i ? ", " : "") + R"({"name": "Tap)" + std::to_string(i) +
                    R"(", "active": false, "components": [{"component": "ParticleSystem"}]})";
        // The main camera is in the scene in either case; withCamera only decides whether the
        // spawner refers to it. The test without a camera therefore also shows that the spawner
        // does not fall back on the main one.
        LoadScene(std::string(R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "components": [{"component": "Camera"}]},
            {"name": "Pool", "children": [)") +
                  pool + R"(]},
            {"name": "Spawner", "position": [0, 0, 5], "components": [{"component": "TapSpawner",
                "_tapEffectPrefab": {"asset": "test/Tap.json"}, )" +
                  (withCamera ? std::string(R"("_camera": "Main Camera", )") : std::string()) +
                  R"("_taps": [)" + taps + R"(]}]}
        ]})");
        return *GameObject::Find("Spawner")->GetComponent<TapSpawner>();
    }
    // The reusable effects are children of "Pool", so only newly made copies are counted.
    int Copies(TapSpawner& s) { return static_cast<int>(s.gameObject().Children().size()); }
};

TEST_F(TapSpawnerTest, PlacesAnEffectAtOnceAndThenEveryPointFourSeconds) {
    TapSpawner& s = MakeSpawner(0);
    EXPECT_FALSE(s.IsEnabled()) << "off until started";
    RunFrames(5);
    EXPECT_EQ(Copies(s), 0);

    s.StartSpawner();
    std::vector<int> placedAt;
    // Steps one frame at a time to record when each copy appears. At 60 frames a second 0.4 s is
    // 24 frames, so copies are due at frames 1, 25 and 49; the next, at 73, falls outside the
    // loop. The tolerance of one frame absorbs rounding in the summed time.
    for (int frame = 1; frame <= 60; ++frame) {
        int before = Copies(s);
        RunFrames(1);
        if (Copies(s) > before)
            placedAt.push_back(frame);
    }
    ASSERT_EQ(placedAt.size(), 3u) << "at once, after about 0.4 s and after about 0.8 s";
    EXPECT_EQ(placedAt[0], 1);
    EXPECT_NEAR(placedAt[1], 25, 1);
    EXPECT_NEAR(placedAt[2], 49, 1);

    // The fixed screen point, at the spawner's depth in front of the camera.
    Camera& camera = *Camera::main();
    // Half the width and 0.3 of the height give the point (270, 288); 5 is the spawner's distance
    // from the camera.
    Vector3 expected = camera.ScreenToWorldPoint({540 * 0.5f, 960 * 0.3f, 5});
    Vector3 placed = s.gameObject().Children()[0]->transform().Position();
    EXPECT_NEAR(placed.x, expected.x, 1e-4);
    EXPECT_NEAR(placed.y, expected.y, 1e-4);
    EXPECT_NEAR(placed.z, 5, 1e-4);
    EXPECT_EQ(s.gameObject().Children()[0]->name, "Tap(Clone)");

    s.StopSpawner();
    RunSeconds(1);
    // Still 3 means that none was added after the stop. This plain template does not remove itself
    // either, unlike the effect of the tap hint.
    EXPECT_EQ(Copies(s), 3);
}

TEST_F(TapSpawnerTest, ReusesInactivePlacedEffectsFirst) {
    TapSpawner& s = MakeSpawner(2);
    GameObject& first = *GameObject::Find("Pool")->Children()[0];
    GameObject& second = *GameObject::Find("Pool")->Children()[1];
    s.SpawnEffectOnInputMousePosition({100, 200, 0});
    EXPECT_TRUE(first.ActiveSelf()) << "shown again at the point";
    EXPECT_FALSE(second.ActiveSelf());
    // The point was passed with z 0, but the depth used is the spawner's 5.
    Vector3 expected = Camera::main()->ScreenToWorldPoint({100, 200, 5});
    EXPECT_NEAR(first.transform().Position().x, expected.x, 1e-4);
    s.SpawnEffectOnInputMousePosition({0, 0, 0});
    EXPECT_TRUE(second.ActiveSelf());
    // No frame has run since the two earlier calls, so both reusable effects are still active.
    s.SpawnEffectOnInputMousePosition({0, 0, 0});
    EXPECT_EQ(Copies(s), 1) << "all placed ones busy: a new copy";
}

TEST_F(TapSpawnerTest, WithoutACameraPlacesNothing) {
    TapSpawner& s = MakeSpawner(0, false);
    s.StartSpawner();
    RunSeconds(1);
    EXPECT_EQ(Copies(s), 0);
}

class UIRaycasterTest : public InterfaceTest {
protected:
    // A blocker over the left half of the screen and another element over the lower half.
    void MakeInterface() {
        GameObject& canvas = MakeCanvas();
        // Positions count from the canvas centre: x from -270 to 0 is screen x 0 to 270. The
        // second element covers y from -480 to 0, which is screen y 0 to 480.
        Element("Blocker", canvas, {-135, 0}, {270, 960}).AddComponent<Image>();
        Element("Other", canvas, {0, -240}, {540, 480}).AddComponent<Image>();
        Create("EventSystem").AddComponent<EventSystem>().SetPointerSource(nullptr);
        // The tests query hits without running a frame first, so the rectangles must be worked out
        // here.
        Canvas::UpdateAllLayouts();
    }
};

TEST_F(UIRaycasterTest, AnswersWithAndWithoutSkippedNames) {
    MakeInterface();
    struct Case {
        Vector2 point;
        bool any, skipBlocker, skipBoth, emptySkips;
    };
    // A skipped name only removes that element: at (100, 100) skipping the blocker still leaves
    // the other one, while at (100, 800) nothing is left. An empty skip list answers like the call
    // without one.
    for (const Case& k : {Case{{100, 800}, true, false, false, true}, // the blocker alone
                          Case{{100, 100}, true, true, false, true},  // the blocker over the other
                          Case{{400, 100}, true, true, false, true},  // the other alone
                          Case{{400, 800}, false, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << k.point.x << "," << k.point.y);
        PointAt(k.point);
        EXPECT_EQ(UIRaycaster::IsRaycastedUI(), k.any);
        EXPECT_EQ(UIRaycaster::IsRaycastedUI("Blocker"), k.skipBlocker);
        EXPECT_EQ(UIRaycaster::IsRaycastedUI(std::vector<std::string>{"Blocker", "Other"}), k.skipBoth);
        EXPECT_EQ(UIRaycaster::IsRaycastedUI(std::vector<std::string>{}), k.emptySkips);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(UIRaycasterTest, ReportsAMissingHitTesterOrDispatcher) {
    ExpectError("Cant find any graphic raycaster");
    ExpectError("Cant find any event system");
    // Starts without raycasters, so the next query has to search the scene. The hit tester is
    // looked for first, and only the first thing missing is reported. Once a canvas exists, the
    // second query finds it and goes on to miss the event system.
    UIRaycaster::InitRaycasters(nullptr, nullptr);
    EXPECT_FALSE(UIRaycaster::IsRaycastedUI());
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Cant find any graphic raycaster"}));
    log->Clear();
    MakeCanvas();
    EXPECT_FALSE(UIRaycaster::IsRaycastedUI());
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Cant find any event system"}));
}

TEST_F(UIRaycasterTest, ExplicitRaycastersReplaceTheFoundOnes) {
    MakeInterface();
    PointAt({100, 800});
    // This query makes the helper pick up the raycasters of the scene, so that the explicit ones
    // below have something to replace.
    EXPECT_TRUE(UIRaycaster::IsRaycastedUI());
    GameObject& empty = MakeCanvas("Empty");
    UIRaycaster::InitRaycasters(empty.GetComponent<GraphicRaycaster>(), EventSystem::Current());
    EXPECT_FALSE(UIRaycaster::IsRaycastedUI()) << "the given hit tester covers only its own canvas";
}

class InputHelpersTest : public InterfaceTest {};

TEST_F(InputHelpersTest, SwipesAreTracedOnlyWhileListeningWithTheSwitchOn) {
    SwipeSystem::isDebug = true;
    GameObject& go = Create("Swipes");
    go.SetActive(false);
    SwipeSystem& swipes = go.AddComponent<SwipeSystem>();
    go.SetActive(true);
    EXPECT_TRUE(swipes.IsEnabled());

    SwipeDetector& detector = Input::Swipes();
    // Press at one point, release at the other half a second later. Going from y 100 to 400 covers
    // 300 pixels in 0.5 s, hence the velocity of 600 in the expected line.
    auto swipe = [&](Vector2 from, Vector2 to, double t) {
        detector.Update(true, false, from, t);
        detector.Update(false, true, to, t + 0.5);
    };
    swipe({100, 100}, {100, 400}, 0);
    EXPECT_TRUE(InfoContaining("SwipeSystem.DebugEnabled").empty()) << "not listening";
    swipes.isListeningSwipes = true;
    swipe({100, 100}, {100, 400}, 1);
    EXPECT_EQ(
        InfoContaining("SwipeSystem.DebugEnabled"),
        (std::vector<std::string>{"<color=#000000>SwipeSystem: SwipeSystem.DebugEnabled dir:Up vel:(0.00, "
                                  "600.00)</color>"}));
    // With listening still on, the unchanged count of 1 shows that the switch alone silences the
    // trace.
    SwipeSystem::isDebug = false;
    swipe({100, 100}, {100, 400}, 2);
    EXPECT_EQ(InfoContaining("SwipeSystem.DebugEnabled").size(), 1u);

    Create("Second").AddComponent<SwipeSystem>();
    EXPECT_TRUE(Logged("Destroying Second, caused by one singleton instance"));
}

TEST_F(InputHelpersTest, RaycastHelperProjectsThePointerAndWorldPositions) {
    GameObject& cam = Create("Camera");
    Camera& camera = cam.AddComponent<Camera>();
    // The centre of the 540 by 960 screen, so the ray runs along the camera's axis and x and y
    // stay 0.
    PointAt({270, 480});
    Vector3 p = RaycastHelper::CameraRayPoint(camera, 10);
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-3);
    EXPECT_NEAR(p.z, camera.nearClipPlane + 10, 1e-3)
        << "straight ahead from the ray's start on the near plane";

    Vector2 screen;
    EXPECT_TRUE(RaycastHelper::WorldToScreen(camera, {0, 0, 10}, screen));
    EXPECT_NEAR(screen.x, 270, 1e-2);
    EXPECT_NEAR(screen.y, 480, 1e-2);
    // A marker no longer present after the call shows that the position is written even when the
    // result is false.
    screen = {-1, -1};
    EXPECT_FALSE(RaycastHelper::WorldToScreen(camera, {0, 1, -10}, screen)) << "behind the camera";
    EXPECT_NE(screen, Vector2(-1, -1)) << "the screen position is still written";
}

} // namespace
} // namespace ec::test
