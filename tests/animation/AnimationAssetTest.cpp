/*
 * Tests animation clips and animator controllers from three origins: asset files, data written
 * inline in a scene, and objects built in code. The playing tests set parameters, advance the game
 * by frames or seconds and then read the animator's state and the transforms. The error tests feed
 * broken JSON to the loader and compare the complete message, so a change of wording in the loader
 * has to be repeated here. Expected poses are worked out from the keys and the time run, at 60
 * frames per second.
 */
#include "AnimationTestSupport.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

using AnimationAssetTest = AnimationTest;

// Drives a panel with one Bool: setting it leads to Show and full scale, clearing it leads back to
// Idle and a scale of zero in x and y. The states are reached through the controller's own
// transitions, except for the last part, which forces Idle with Play.
TEST_F(AnimationAssetTest, APanelShowsAndHidesThroughIsShowFromTheAssetFiles) {
    Scene& s = LoadScene(R"({"objects": [{"name": "Panel", "components": [
        {"component": "Animator", "controller": "animation/PanelController.json"}]}]})");
    GameObject& panel = *s.Roots()[0];
    auto& a = *panel.GetComponent<Animator>();
    // The animator gets one frame to enter its first state and write that state's pose before
    // anything is checked.
    RunFrames(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(panel.transform().LocalScale(), Vector3(0, 0, 1));

    a.SetBool("IsShow", true);
    RunFrames(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Show"));
    // The state changes within one frame, but the scale needs time to grow; half a second is
    // enough for it to reach exactly 1.
    RunSeconds(0.5f);
    EXPECT_EQ(panel.transform().LocalScale(), Vector3(1, 1, 1));

    a.SetBool("IsShow", false);
    RunSeconds(0.5f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "hidden, then resting in Idle";
    EXPECT_EQ(panel.transform().LocalScale(), Vector3(0, 0, 1));

    // An instant hide: the state machine is in Idle as soon as the call returns.
    a.SetBool("IsShow", true);
    // Shows the panel fully again, so that the following hide starts from a scale of 1 and not
    // from the zero already checked.
    RunSeconds(0.5f);
    a.SetBool("IsShow", false);
    a.Play("Idle");
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // The state check above needs no frame, but one is run before the scale is read, so that
    // Idle's pose can reach the transform.
    RunFrames(1);
    EXPECT_EQ(panel.transform().LocalScale(), Vector3(0, 0, 1));
}

// The controller and the clips are objects inside the scene JSON instead of paths to files. Both
// are checked after the same 60 frames, which make one second: the cart through a speed parameter,
// the coin through an Animation component.
TEST_F(AnimationAssetTest, InlineControllersAndClipsInSceneData) {
    Scene& s = LoadScene(R"({"objects": [
        {"name": "Cart", "components": [
            {"component": "Animator", "controller": {
                "parameters": [{"name": "Speed", "type": "Float"}],
                "states": [{"name": "Roll", "speedParameter": "Speed",
                            "clip": {"loop": true, "curves": [{"path": "Wheel", "property": "rotation.x",
                                                               "keys": [[0, 0, 360, 360], [1, 360, 360, 360]]}]}}]}}],
         "children": [{"name": "Wheel"}]},
        {"name": "Coin", "components": [{"component": "Animation", "wrapMode": "Loop",
            "clip": {"name": "Spin", "length": 2, "curves": [{"property": "position.y", "keys": [[0, 0], [1, 1], [2, 0]]}]}}]}]})");
    auto* cart = s.Roots()[0]->GetComponent<Animator>();
    // ASSERT ends the test here, where EXPECT would go on and dereference a null pointer.
    ASSERT_NE(cart, nullptr);
    ASSERT_NE(cart->controller, nullptr);
    const auto& roll = cart->controller->States()[0];
    EXPECT_EQ(roll.clip->length, 1) << "the length defaults to the last key";
    EXPECT_TRUE(roll.clip->IsLooping());
    // Set before the first frame, so the whole second runs at quarter speed: clip time 0.25 s at
    // 360 degrees per second turns the wheel by 90.
    cart->SetFloat("Speed", 0.25f);
    RunFrames(60);
    // The angle between the two rotations is compared, not their components, so equal rotations
    // written differently still match. The tolerance is 0.05 degrees; being one frame off would
    // already give 1.5.
    EXPECT_NEAR(Quat::Angle(s.Roots()[0]->transform().Find("Wheel")->LocalRotation(), Quat::Euler(90, 0, 0)),
                0, 0.05f);

    auto* coin = s.Roots()[1]->GetComponent<Animation>();
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->IsPlaying("Spin")) << "plays its default clip on its own";
    // One second into the two-second clip is the middle key, where y peaks at 1.
    EXPECT_NEAR(s.Roots()[1]->transform().LocalPosition().y, 1, 1e-4);
}

// Each case holds one mistake and the message expected for it. Most of them must point to the
// exact field, with list positions counted from zero: of two states named "A", the second is
// blamed, as states[1].
TEST_F(AnimationAssetTest, BrokenControllersNameFileAndField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The misspelt names, such as "Jupm" and "clp", are deliberate: they check that a wrong name
    // is reported and not skipped.
    const Case cases[] = {
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "bad.json: field 'transitions[0].to': no state named 'B'"},
        {R"({"parameters": [{"name": "Speed", "type": "Float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Speed", "mode": "If"}]}]})",
         "bad.json: field 'transitions[0].conditions[0].mode': a condition on the Float parameter 'Speed' "
         "cannot "
         "use this mode"},
        {R"({"parameters": [{"name": "Speed", "type": "Float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Speed", "mode": "Greater"}]}]})",
         "bad.json: field 'transitions[0].conditions[0].mode': this mode compares with a \"threshold\""},
        {R"({"parameters": [{"name": "Jump", "type": "Trigger"}], "states": [{"name": "A"}],
             "anyStateTransitions": [{"to": "A", "conditions": [{"parameter": "Jupm"}]}]})",
         "bad.json: field 'anyStateTransitions[0].conditions[0].parameter': no parameter named 'Jupm'"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})",
         "bad.json: field 'states[1].name': a second state named 'A'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "bad.json: field 'transitions[0]': a transition needs conditions or an exit time, or it would fire "
         "at "
         "once, every frame"},
        {R"({"states": [{"name": "A", "clp": "x.json"}]})",
         "bad.json: field 'states[0].clp': unknown key of a state"},
        {R"({"parameters": [{"name": "T", "type": "Toggle"}], "states": [{"name": "A"}]})",
         "bad.json: field 'parameters[0].type': unknown value \"Toggle\" of AnimatorControllerParameterType"},
        {R"({"states": []})", "bad.json: a controller needs at least one state in \"states\""},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "scale.w", "keys": [[0, 1]]}]}}]})",
         "bad.json: field 'states[0].clip.curves[0].property': unknown property 'scale.w' of the object: use "
         "position.x|y|z, rotation.x|y|z, scale.x|y|z, localRotation.x|y|z|w or active"},
    };
    // The JSON is printed with a failure because the loop runs on through the remaining cases and
    // the line number alone would not tell which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(LoadError<AnimatorController>(c.json), c.message) << c.json;
    // For a clip file that does not exist, the test asks for some error without fixing its text.
    EXPECT_NE(LoadError<AnimatorController>(R"({"states": [{"name": "A", "clip": "animation/Nope.json"}]})"),
              "");
}

// Does the same for clips. The Tint cases separate an unknown field, a field of a type that cannot
// be animated, and a colour named without its channel, since "color" holds four numbers and a
// curve drives one.
TEST_F(AnimationAssetTest, BrokenClipsNameFileAndField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Where two entries conflict, the message settles on one place: a repeated curve is blamed on
    // the later one, curves[1], and an event at 2 s in a clip of 1 s on the field "length".
    const Case cases[] = {
        {R"({"curves": [{"property": "positon.x", "keys": [[0, 0]]}]})",
         "bad.json: field 'curves[0].property': unknown property 'positon.x' of the object: use "
         "position.x|y|z, "
         "rotation.x|y|z, scale.x|y|z, localRotation.x|y|z|w or active"},
        {R"({"curves": [{"component": "Sprite", "property": "color.a", "keys": [[0, 0]]}]})",
         "bad.json: field 'curves[0].property': unknown component 'Sprite'"},
        {R"({"curves": [{"component": "Tint", "property": "label", "keys": [[0, 0]]}]})",
         "bad.json: field 'curves[0].property': Tint 'label': field 'label' is not a float, int, bool, "
         "vector or "
         "colour"},
        {R"({"curves": [{"component": "Tint", "property": "color", "keys": [[0, 0]]}]})",
         "bad.json: field 'curves[0].property': Tint 'color': field 'color' holds 4 numbers: name one, as in "
         "'color.a'"},
        {R"({"curves": [{"component": "Tint", "property": "palette.a", "keys": [[0, 0]]}]})",
         "bad.json: field 'curves[0].property': Tint 'palette.a': field 'palette' is not a float, int, bool, "
         "vector or colour"},
        {R"({"curves": [{"component": "Tint", "property": "colour.a", "keys": [[0, 0]]}]})",
         "bad.json: field 'curves[0].property': Tint 'colour.a': no field 'colour'"},
        {R"({"curves": [{"property": "scale.x", "keys": []}]})",
         "bad.json: field 'curves[0].keys': a curve needs at least one key"},
        {R"({"curves": [{"property": "scale.x", "keys": [[0, 1]]}, {"property": "scale.x", "keys": [[0, 2]]}]})",
         "bad.json: field 'curves[1]': a second curve for 'scale.x' of ''"},
        {R"({"length": 1, "events": [{"time": 2, "function": "Ping"}]})",
         "bad.json: field 'length': an event at 2 s lies beyond the clip's length"},
        {R"({"events": [{"time": 0.5}]})", "bad.json: field 'events[0].function': missing"},
        {R"({"events": [{"time": 0.5, "function": "Add", "arg": [1]}]})",
         "bad.json: field 'events[0].arg': an event argument is true/false, a number or a text, got a list"},
        {R"({"loop": true, "wrapMode": "PingPong"})",
         "bad.json: field 'wrapMode': give either \"loop\" or \"wrapMode\", not both"},
        {R"({"lenght": 1})", "bad.json: field 'lenght': unknown key of a clip"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadError<AnimationClip>(c.json), c.message) << c.json;
}

// Builds the same kind of data without JSON. AddParameter and AddState return the indices that the
// transition and its condition refer to, so they have to be called before the transition is filled
// in.
TEST_F(AnimationAssetTest, ClipsAndControllersBuiltInCode) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Lift";
    // The line rises by 2 units per second, from 0 at 0 s to 4 at 2 s. The clip's length is not
    // set by hand; it follows from the last key.
    clip->SetCurve("", "", "position.y", AnimationCurve::Linear(0, 0, 2, 4));
    clip->AddEvent({1.5f, "Ping", {}});
    EXPECT_FLOAT_EQ(clip->length, 2);
    // An unknown property is refused with an exception, and the clip is used further below with
    // its first curve.
    EXPECT_THROW(clip->SetCurve("", "", "height", AnimationCurve()), std::invalid_argument);

    auto c = std::make_shared<AnimatorController>();
    int go = c->AddParameter({"Go", AnimatorControllerParameterType::Bool});
    int idle = c->AddState("Idle", nullptr);
    int lift = c->AddState("Lift", clip);
    AnimatorStateTransition t;
    t.from = idle;
    t.to = lift;
    // The transition carries a condition and no exit time, so it waits for "Go" and not for the
    // end of Idle.
    t.conditions.push_back({AnimatorConditionMode::If, go});
    c->AddTransition(t);
    EXPECT_THROW(c->AddState("Idle", nullptr), std::invalid_argument);

    Animator& a = MakeAnimator(c);
    // The probe sits on the animator's own object to receive the clip's "Ping" event and note it
    // in the journal.
    a.gameObject().AddComponent<EventProbe>();
    a.SetBool("Go", true);
    RunSeconds(1);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, "Lift");
    // One of the 60 frames goes into leaving Idle, so the clip has run 59/60 s and y is 2 * 59/60,
    // which is 2 - 2/60.
    EXPECT_NEAR(a.transform().LocalPosition().y, 2 - 2.0f / 60, 1e-3);
    RunSeconds(1);
    // The clip has now run about 1.98 s, past the event at 1.5 s but short of its end, so the
    // journal must hold exactly one entry.
    EXPECT_EQ(EventProbe::journal, (std::vector<std::string>{"p.Ping"}));
}

} // namespace
} // namespace ec::test
