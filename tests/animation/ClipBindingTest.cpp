/*
 * These tests check how the curves of a clip find what they animate: fields of components, active
 * flags, axes of a transform, and properties registered with a getter and a setter. Controllers
 * and clips are written as inline JSON, and the target objects and components are added after the
 * animator exists but before time first moves, so the lookup has to cope with targets that appear
 * that late. Time then advances by hand in chosen steps, and the targets are compared with values
 * worked out from the keys.
 */
#include "AnimationBindings.h"
#include "AnimationTestSupport.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

class ClipBindingTest : public AnimationTest {
protected:
    // An animator on "Actor" whose only state plays the clip.
    Animator& Playing(const std::string& clip) {
        // The controller below names the clip only by this path, so the virtual file goes in
        // before the controller is built.
        AssetStore::Get().AddVirtualFile("test/clip.json", nlohmann::json::parse(clip));
        return MakeAnimator(Controller(R"({"states": [{"name": "S", "clip": "test/clip.json"}]})"));
    }
};

TEST_F(ClipBindingTest, ReflectedFieldsOfAnyComponentAnimateByName) {
    // A key is time, value, in tangent, out tangent, and the last two may be left out. Tangents of
    // 1 and -1 match the slopes of color.a and alpha, so both run straight: at 0.25 they give 0.25
    // and 0.75.
    Animator& a = Playing(R"({"length": 1, "curves": [
        {"path": "Label", "component": "Tint", "property": "color.a", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
        {"path": "Label", "component": "Tint", "property": "alpha", "keys": [[0, 1, -1, -1], [1, 0, -1, -1]]},
        {"path": "Label", "component": "Tint", "property": "frame", "keys": [[0, 0], [0.5, 3], [0.9, 7]]},
        {"path": "Label", "component": "Tint", "property": "lit", "keys": [[0, 0], [0.4, 1]]},
        {"path": "Label", "component": "Tint", "property": "offset.y", "keys": [[0, 2]]}]})");
    auto& tint = Create("Label", &a.gameObject()).AddComponent<Tint>();
    a.Advance(0.25f);
    EXPECT_FLOAT_EQ(tint.color.a, 0.25f);
    EXPECT_FLOAT_EQ(tint.color.r, 1) << "other elements are left alone";
    EXPECT_FLOAT_EQ(tint.alpha, 0.75f);
    EXPECT_EQ(tint.frame, 0) << "ints hold each key's value until the next";
    EXPECT_FALSE(tint.lit);
    EXPECT_EQ(tint.offset, Vector3(0, 2, 0));
    // The clock now stands at 0.5, exactly on the key of frame, which already counts, and past the
    // key of lit at 0.4.
    a.Advance(0.25f);
    EXPECT_EQ(tint.frame, 3);
    EXPECT_TRUE(tint.lit);
    a.Advance(0.45f);
    EXPECT_EQ(tint.frame, 7);
}

TEST_F(ClipBindingTest, ActiveFlagsOfDescendantsStepWithTheirKeys) {
    Animator& a = Playing(R"({"length": 1, "curves": [
        {"path": "Body/Glow", "property": "active", "keys": [[0, 1], [0.5, 0], [0.8, 1]]}]})");
    GameObject& glow = Create("Glow", &Create("Body", &a.gameObject()));
    // Switched off first, so that the first check passes only if the curve's key at 0 was really
    // applied.
    glow.SetActive(false);
    a.Advance(0.25f);
    EXPECT_TRUE(glow.ActiveSelf());
    // The clock reaches 0.6, between the off key at 0.5 and the on key at 0.8; the next step takes
    // it to 0.9.
    a.Advance(0.35f);
    EXPECT_FALSE(glow.ActiveSelf());
    a.Advance(0.3f);
    EXPECT_TRUE(glow.ActiveSelf()) << "an inactive object is switched back on";
}

TEST_F(ClipBindingTest, RotationAxesAClipLeavesOutKeepTheirRestAngles) {
    Animator& a = Playing(R"({"length": 1, "curves": [
        {"path": "Arm", "property": "rotation.y", "keys": [[0, 0, 90, 90], [1, 90, 90, 90]]}]})");
    Transform& arm = Create("Arm", &a.gameObject()).transform();
    arm.SetLocalEulerAngles({30, 0, 0});
    a.Advance(1);
    // A quaternion and its negative are the same rotation, so the absolute dot product is 1 when
    // the angles agree, whichever sign comes back.
    EXPECT_NEAR(std::fabs(glm::dot(arm.LocalRotation(), Quat::Euler(30, 90, 0))), 1, 1e-5);
    // Jumps to the middle of the clip, where y is 45. Advancing by 0 applies the pose without
    // moving time, and x must still be 30 after the earlier pose was written.
    a.Play("S", 0, 0.5f);
    a.Advance(0);
    EXPECT_NEAR(std::fabs(glm::dot(arm.LocalRotation(), Quat::Euler(30, 45, 0))), 1, 1e-5);
}

TEST_F(ClipBindingTest, MissingTargetsAreWarnedAboutOnceAndTheRestStillPlays) {
    Animator& a = Playing(R"({"length": 1, "loop": true, "curves": [
        {"path": "Ghost", "property": "position.x", "keys": [[0, 5]]},
        {"component": "Tint", "property": "alpha", "keys": [[0, 0]]},
        {"property": "position.y", "keys": [[0, 1]]}]})");
    // Two seconds take the one-second clip through its loop many frames over, so a warning given
    // per frame or per loop would push the counts below above 1.
    RunSeconds(2);
    EXPECT_FLOAT_EQ(a.transform().LocalPosition().y, 1);
    EXPECT_FLOAT_EQ(a.transform().LocalPosition().x, 0);
    EXPECT_EQ(
        CountLogged("Animator on 'Actor': clip 'clip' animates position of 'Ghost': no such object below "
                    "the animated one"),
        1u);
    EXPECT_EQ(
        CountLogged("Animator on 'Actor': clip 'clip' animates Tint.alpha of '': the object has no Tint"),
        1u);
}

TEST_F(ClipBindingTest, RegisteredPropertiesUseTheirSetterAndGetter) {
    static float glow = 0.25f;
    AnimationBindings::RegisterFloat(
        "Tint", "glow", [](Component&) { return glow; }, [](Component&, float v) { glow = v; });
    // Off has no curve for glow, so the fade has no clip value to start from and must take it from
    // the getter.
    auto c = Controller(R"({"states": [
        {"name": "Off", "clip": {"length": 1, "loop": true, "curves": [{"property": "position.x", "keys": [[0, 0]]}]}},
        {"name": "On", "clip": {"length": 1, "loop": true,
                                "curves": [{"component": "Tint", "property": "glow", "keys": [[0, 1]]}]}}]})");
    Animator& a = MakeAnimator(c);
    a.gameObject().AddComponent<Tint>();
    a.Advance(0.1f);
    a.CrossFadeInFixedTime("On", 1);
    // Half of the one-second fade: 0.25 + 0.5 * (1 - 0.25) = 0.625.
    a.Advance(0.5f);
    EXPECT_FLOAT_EQ(glow, 0.625f) << "from the value read when the fade began";
    a.Advance(0.5f);
    EXPECT_FLOAT_EQ(glow, 1);
}

} // namespace
} // namespace ec::test
