#include "AnimationCurve.h"
#include "AnimationTestSupport.h"
#include "ClipTimeline.h"

#include <gtest/gtest.h>

namespace ec::test {
namespace {

TEST(AnimationCurveTest, EvaluatesAtKeysBetweenKeysAndOutsideTheRange) {
    // Flat tangents ease in and out; tangents of the chord's slope reproduce the straight line.
    AnimationCurve eased({{0, 0, 0, 0}, {1, 1, 0, 0}, {3, -1, 0, 0}});
    AnimationCurve line({{0, 0, 1, 1}, {2, 2, 1, 1}});
    AnimationCurve steep({{0, 0, 0, 4}, {1, 1, 0, 0}});
    struct Case {
        const AnimationCurve* curve;
        float time;
        float value;
    };
    const Case cases[] = {
        // at the keys
        {&eased, 0, 0},
        {&eased, 1, 1},
        {&eased, 3, -1},
        // between keys: the cubic Hermite blend of the two keys and their tangents
        {&eased, 0.5f, 0.5f},
        {&eased, 0.25f, 0.15625f},
        {&eased, 2, 0},
        {&eased, 1.5f, 0.6875f},
        {&line, 0.5f, 0.5f},
        {&line, 1.3f, 1.3f},
        {&steep, 0.25f, 0.71875f}, // an out tangent of 4 rises early
        // outside the keys: the end values held
        {&eased, -5, 0},
        {&eased, 10, -1},
        {&line, 2.5f, 2},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << "t = " << c.time;

    EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f) << "no keys";
    EXPECT_EQ(AnimationCurve({{2, 7, 0, 0}}).Evaluate(-1), 7.0f) << "one key is a constant";
    EXPECT_EQ(AnimationCurve({{2, 7, 0, 0}}).Evaluate(9), 7.0f);
}

TEST(ClipTimelineTest, FoldsPlayingTimeByWrapMode) {
    struct Case {
        WrapMode mode;
        double time;
        float sample;
    };
    const Case cases[] = {
        {WrapMode::Loop, 2.5, 0.5f},      {WrapMode::Loop, 4.0, 2.0f},     {WrapMode::Loop, -0.5, 1.5f},
        {WrapMode::Loop, 0.0, 0.0f},      {WrapMode::PingPong, 1.5, 1.5f}, {WrapMode::PingPong, 3.0, 1.0f},
        {WrapMode::PingPong, 4.5, 0.5f},  {WrapMode::Once, 3.0, 2.0f},     {WrapMode::ClampForever, -1, 0.0f},
        {WrapMode::Default, 1.25, 1.25f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ClipTimeline::SampleTime(c.time, 2.0f, c.mode), c.sample, 1e-6f)
            << static_cast<int>(c.mode) << " at " << c.time;
    EXPECT_EQ(ClipTimeline::SampleTime(5, 0, WrapMode::Loop), 0.0f) << "an empty clip";
}

class ClipEventsTest : public AnimationTest {
protected:
    // The letters of the events passed, in order.
    std::string Passed(WrapMode mode, double from, double to, bool includeFrom = false) {
        std::vector<const AnimationEvent*> out;
        ClipTimeline::CollectEvents(*clip, mode, from, to, includeFrom, out);
        std::string letters;
        for (const auto* e : out)
            letters += e->functionName;
        return letters;
    }
    std::shared_ptr<AnimationClip> clip = Clip(R"({"length": 1, "events": [
        {"time": 0, "function": "A"}, {"time": 0.5, "function": "B"}, {"time": 1, "function": "C"}]})");
};

TEST_F(ClipEventsTest, EachPassOverAnEventRaisesItOnce) {
    struct Case {
        WrapMode mode;
        double from, to;
        bool includeFrom;
        const char* passed;
    };
    const Case cases[] = {
        {WrapMode::Once, 0, 0.25, true, "A"}, // the step that starts playback includes its start
        {WrapMode::Once, 0, 0.25, false, ""}, // a later step does not
        {WrapMode::Once, 0.25, 0.75, false, "B"},
        {WrapMode::Once, 0.5, 0.75, false, ""},       // B was raised by the step that reached 0.5
        {WrapMode::Once, 0.4, 3.0, false, "BC"},      // one long frame jumps over B and the end
        {WrapMode::Once, 1.0, 2.0, false, ""},        // held at the end: nothing more
        {WrapMode::Loop, 0.75, 1.25, false, "CA"},    // the end of one loop, then the start of the next
        {WrapMode::Loop, 0.4, 2.6, false, "BCABCAB"}, // a frame spanning two loops raises each pass
        {WrapMode::PingPong, 0.4, 1.6, false, "BCB"}, // there and back again; the turning point once
        {WrapMode::Loop, 0.6, 0.4, false, "B"},       // playing backwards
        {WrapMode::Loop, 0.5, 0.5, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Passed(c.mode, c.from, c.to, c.includeFrom), c.passed)
            << static_cast<int>(c.mode) << " (" << c.from << ", " << c.to << "]";
}

} // namespace
} // namespace ec::test
