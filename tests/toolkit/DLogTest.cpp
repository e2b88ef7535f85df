/*
 * Compares the lines DLog::D writes with fixed texts: one information line, wrapped in a colour
 * tag, holding the class name and, if there is one, the text. The colour comes from the call, else
 * from the class's static debugColor, else it is white. The small structs supply the cases.
 */
#include "toolkit/DLog.h"

#include "ToolkitTest.h"

#include <functional>

namespace ec::test {
namespace {

// Channels are multiplied by 255 and cut off, not rounded: 0.5 gives 127.5, so 7F. The alpha does
// not appear in the tag.
struct Orange {
    static inline Color debugColor{1, 0.5f, 0, 1};
};
// 0.999 * 255 is about 254.7, which is cut off to 254, or FE; rounding would give FF.
struct AlmostWhite {
    static inline Color debugColor{0.999f, 0.999f, 0.999f, 0};
};
// The colour is per instance: the trace cannot read it and falls back to white.
struct PerInstance {
    Color debugColor{1, 0, 0, 1};
};
struct Plain {};

struct TraceCase {
    const char* what;
    std::function<void()> trace;
    std::string line;
};

class DLogTest : public ToolkitTest {};

TEST_F(DLogTest, WritesOneInformationLineInTheTraceFormat) {
    // The fallback white is in lower case and a computed white in upper case, so the expected
    // lines tell the two apart.
    const std::vector<TraceCase> cases = {
        {"text in the class colour", [] { DLog::D<Orange>("StartGame"); },
         "<color=#FF7F00>Orange: StartGame</color>"},
        {"name alone", [] { DLog::D<Orange>(); }, "<color=#FF7F00>Orange</color>"},
        {"empty text is the name alone", [] { DLog::D<Orange>(""); }, "<color=#FF7F00>Orange</color>"},
        {"0.999 truncates to FE", [] { DLog::D<AlmostWhite>("x"); }, "<color=#FEFEFE>AlmostWhite: x</color>"},
        {"per-instance colour is white", [] { DLog::D<PerInstance>("x"); },
         "<color=#ffffff>PerInstance: x</color>"},
        {"no colour is white", [] { DLog::D<Plain>(); }, "<color=#ffffff>Plain</color>"},
        {"given colour, name alone",
         [] {
             DLog::D<Plain>(Color{0, 1, 0.5f, 0.2f});
         },
         "<color=#00FF7F>Plain</color>"},
        {"given colour with text",
         [] {
             DLog::D<Orange>("Tap", Color{0.1f, 0.2f, 0.3f});
         },
         "<color=#19334C>Orange: Tap</color>"},
        {"given colour, empty text",
         [] {
             DLog::D<Orange>("", Color{1, 1, 1});
         },
         "<color=#FFFFFF>Orange</color>"},
    };
    for (const TraceCase& c : cases) {
        log->Clear();
        c.trace();
        ASSERT_EQ(Lines().size(), 1u) << c.what;
        EXPECT_EQ(Lines()[0].level, LogLevel::Info) << c.what;
        EXPECT_EQ(Lines()[0].text, c.line) << c.what;
    }
}

} // namespace
} // namespace ec::test
