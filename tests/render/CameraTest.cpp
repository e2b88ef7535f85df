/*
 * Checks the camera's conversions between world, screen, viewport and view space, and how cameras
 * are sized, chosen and loaded. Make builds a tagged camera with a given pose, and the fixture
 * fixes the screen at 720 by 1280 so that expected pixels can be worked out by hand. Most
 * conversions are checked by going there and back or against plain trigonometry. The remaining
 * tests cover render textures, viewport rectangles, the main camera and scene data.
 */
#include "Camera.h"

#include "LoadContext.h"
#include "RenderTypes.h"
#include "SceneTest.h"
#include "Screen.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

class CameraTest : public SceneTest {
protected:
    CameraTest() {
        RegisterRenderTypes();
        Screen::Set(720, 1280, 320);
    }
    // The screen size is shared by all tests in the process, so it is put back for those that run
    // later.
    ~CameraTest() override { Screen::UseHeadless(); }

    Camera& Make(Vector3 pos, Vector3 euler, bool ortho = false) {
        GameObject& go = Create("Camera");
        // Tagged here, so each camera made counts as a main camera until a test changes its tag.
        go.tag = "MainCamera";
        go.transform().SetPosition(pos);
        go.transform().SetRotation(Quat::Euler(euler));
        auto& c = go.AddComponent<Camera>();
        c.orthographic = ortho;
        return c;
    }
};

struct Pose {
    Vector3 position;
    Vector3 euler;
    bool ortho;
};

TEST_F(CameraTest, WorldToScreenToWorldRoundTripsAndRaysPassThroughThePoint) {
    // The poses mix yaw, pitch and roll with both projections, so a wrong rotation order or a
    // mistake in one projection cannot hide behind an unrotated camera.
    const Pose poses[] = {{{0, 0, -10}, {0, 0, 0}, false},
                          {{3, 5, -8}, {25, -30, 0}, false},
                          {{-2, 10, 4}, {80, 170, 15}, false},
                          {{0, 3, -6}, {15, 0, 0}, true},
                          {{1, 1, 1}, {0, 90, 30}, true}};
    const Vector3 points[] = {{0, 0, 0}, {1.5f, -0.5f, 2}, {-3, 2, 1}, {0.25f, 4, -1}};
    for (const Pose& pose : poses) {
        Camera& cam = Make(pose.position, pose.euler, pose.ortho);
        for (Vector3 world : points) {
            Vector3 forward = cam.transform().Forward();
            // Points not beyond the near plane are left out. The camera at (1, 1, 1) with yaw 90
            // looks along +X, so the origin lies at depth -1 and is skipped.
            if (glm::dot(world - pose.position, forward) <= cam.nearClipPlane)
                continue;
            SCOPED_TRACE(testing::Message() << "camera at " << pose.position.x << "," << pose.position.y
                                            << "," << pose.position.z << " ortho " << pose.ortho);
            Vector3 screen = cam.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, glm::dot(world - pose.position, forward), 1e-3f) << "z is the depth";
            // The way back works because z still holds the depth; x and y alone would only fix a
            // line through the scene.
            Vector3 back = cam.ScreenToWorldPoint(screen);
            EXPECT_NEAR(glm::distance(back, world), 0, 1e-3f);
            Ray ray = cam.ScreenPointToRay(screen);
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
            Vector3 toPoint = world - ray.origin;
            // The direction has length 1, so this dot product is the distance along the ray to the
            // spot nearest the point. If that spot is the point itself, the ray passes through it.
            float along = glm::dot(toPoint, ray.direction);
            EXPECT_GT(along, 0);
            EXPECT_NEAR(glm::distance(ray.GetPoint(along), world), 0, 1e-3f)
                << "the ray passes through the point";
            Vector3 vp = cam.WorldToViewportPoint(world);
            EXPECT_NEAR(glm::distance(cam.ViewportToWorldPoint(vp), world), 0, 1e-3f);
        }
        // Removed before the next pose, so only one camera exists at a time.
        DestroyImmediate(&cam.gameObject());
    }
}

TEST_F(CameraTest, ScreenCentreAndCornersMapToTheViewAxisAndFrustum) {
    Camera& cam = Make({0, 0, -10}, {0, 0, 0});
    EXPECT_EQ(cam.pixelWidth(), 720);
    EXPECT_EQ(cam.pixelHeight(), 1280);
    Vector3 centre = cam.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 360, 1e-3f);
    EXPECT_NEAR(centre.y, 640, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    // Vertical field of view 60 degrees: the top edge at distance 10 is 10 tan 30 above the axis.
    Vector3 top = cam.ViewportToWorldPoint({0.5f, 1, 10});
    // 10 tan 30 is about 5.77 units above the axis.
    EXPECT_NEAR(top.y, 10 * std::tan(Mathf::PI / 6), 1e-3f);
    Vector3 right = cam.ViewportToWorldPoint({1, 0.5f, 10});
    // The half width is the half height times the aspect: 5.77 * 0.5625 is about 3.25.
    EXPECT_NEAR(right.x, top.y * 720.0f / 1280.0f, 1e-3f) << "+X is to the right on screen";
    EXPECT_NEAR(cam.ScreenPointToRay({360, 640, 0}).direction.z, 1, 1e-5f);
}

TEST_F(CameraTest, PointBehindTheCameraGetsANegativeDepth) {
    Camera& cam = Make({0, 0, 0}, {0, 0, 0});
    // The point lies 5 units behind the camera. Its x and y mean little there, but they must stay
    // finite for callers that look at the sign of z afterwards.
    Vector3 s = cam.WorldToScreenPoint({1, 1, -5});
    EXPECT_LT(s.z, 0);
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST_F(CameraTest, PixelSizeFollowsTheTargetTextureAndTheViewportRect) {
    Camera& cam = Make({0, 0, -10}, {0, 0, 0});
    // The rectangle is in fractions of the target: half of 720 is 360 and a quarter of 1280 is
    // 320. The centre then falls at x 180.
    cam.rect = {0, 0, 0.5f, 0.25f};
    EXPECT_EQ(cam.pixelWidth(), 360);
    EXPECT_EQ(cam.pixelHeight(), 320);
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 0}).x, 180, 1e-3f);
    // With a target texture the size comes from the texture and no longer from the screen, so the
    // aspect is 256 / 128 = 2.
    cam.targetTexture = std::make_shared<RenderTexture>(256, 128, 0);
    cam.rect = {0, 0, 1, 1};
    EXPECT_EQ(cam.pixelWidth(), 256);
    EXPECT_EQ(cam.pixelHeight(), 128);
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
}

TEST_F(CameraTest, CameraToWorldMatrixMapsViewSpaceWithMinusZForward) {
    Camera& cam = Make({1, 2, 3}, {0, 90, 0});
    // View space looks down -Z, so (0, 0, -4) is 4 units ahead; from (1, 2, 3) along +X that is
    // (5, 2, 3).
    Vector3 ahead = Vector3(cam.cameraToWorldMatrix() * Vector4(0, 0, -4, 1));
    EXPECT_NEAR(glm::distance(ahead, Vector3(5, 2, 3)), 0, 1e-4f) << "yaw 90 looks along +X";
    EXPECT_NEAR(glm::distance(Vector3(cam.worldToCameraMatrix() * Vector4(ahead, 1)), Vector3(0, 0, -4)), 0,
                1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& other = Make({0, 0, 0}, {0, 0, 0});
    // Make has already tagged this camera, so the tag is taken away to leave no candidate.
    other.gameObject().tag = "Untagged";
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& main = Make({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), &main);
    // Disabling the component and deactivating its object are tried separately, as either one
    // alone must take the camera out of the choice.
    main.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main.SetEnabled(true);
    main.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    main.gameObject().SetActive(true);
    // Raises this camera above the other, which keeps its default depth, so it sorts last although
    // it was made first.
    other.depth = 1;
    EXPECT_EQ(Camera::allCameras().back(), &other) << "drawn in ascending depth";
}

TEST_F(CameraTest, CamerasLoadFromSceneData) {
    LoadScene(R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -10],
        "components": [{"component": "Camera", "fieldOfView": 40, "clearFlags": "SolidColor",
                        "backgroundColor": "#88CCFF", "orthographic": false, "cullingMask": 1,
                        "targetTexture": {"renderTexture": true, "width": 64, "height": 32}}]}]})");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_EQ(cam->cullingMask, 1u);
    ASSERT_TRUE(cam->targetTexture);
    EXPECT_EQ(cam->targetTexture->Width(), 64);
    // An unknown clear flag has to stop the load with an error instead of quietly becoming a
    // default.
    EXPECT_THROW(
        LoadScene(
            R"({"objects": [{"name": "C", "components": [{"component": "Camera", "clearFlags": "Sky"}]}]})"),
        SceneLoadError);
}

} // namespace
} // namespace ec::test
