// The error record of an engine and the check every test program runs on the errors of each test.

#include "SceneTest.h"
#include "TestComponents.h"

namespace ec::test {

// Declared outside the unnamed namespace: inside it, this would declare another function, private
// to this file and without a definition.
void RegisterTestComponents();

namespace {

class ErrorRecordTest : public SceneTest {
protected:
    ErrorRecordTest() { RegisterTestComponents(); }
};

TEST_F(ErrorRecordTest, AnEngineRecordsItsErrorLinesAndCaughtExceptionsOnly) {
    Log::Info("an information line");
    Log::Warning("a warning");
    Log::Error("first error");
    // The exception is caught within the frame, so RunFrames returns as usual and the error shows
    // up only as a recorded line with the component, the hook and the object.
    Create("A").AddComponent<Recorder>().throwInUpdate = true;
    // The frame that throws comes after this, so its line can only reach the record if recording
    // does not depend on the sinks.
    Log::ClearSinks(); // what a tool or a benchmark does to silence the log
    RunFrames(1);
    EXPECT_EQ(engine->Errors().Lines(),
              (std::vector<std::string>{"first error", "Exception in Recorder.Update on 'A': boom"}));

    // A new engine starts with an empty record; the test's own record spans both.
    engine.reset();
    // The first engine is already gone here; assigning without the reset would build the new
    // engine while the old one still lives.
    engine = std::make_unique<Engine>();
    EXPECT_EQ(engine->Errors().Count(), 0u);
    Log::Error("second error");
    EXPECT_EQ(engine->Errors().Lines(), std::vector<std::string>{"second error"});
    // None of the three errors was claimed, so all come back as problems, in the order they were
    // logged.
    EXPECT_EQ(expected_errors::EndTest(),
              (std::vector<std::string>{"unexpected error: first error",
                                        "unexpected error: Exception in Recorder.Update on 'A': boom",
                                        "unexpected error: second error"}));
}

TEST_F(ErrorRecordTest, ClaimsCoverErrorsBeforeOrAfterThemAndAClaimWithoutAnErrorIsAProblem) {
    struct Case {
        const char* what;
        std::vector<std::string> claimsBefore;
        std::vector<std::string> errors;
        std::vector<std::string> claimsAfter;
        std::vector<std::string> problems;
        bool skipped = false;
    };
    const Case cases[] = {
        {"no errors, no claims", {}, {}, {}, {}},
        {"one claim covers every line containing it",
         {"is missing"},
         {"the Shop is missing", "the Bank is missing"},
         {},
         {}},
        {"a claim after the error", {}, {"the Shop is missing"}, {"Shop"}, {}},
        {"an error nobody claimed",
         {"Shop"},
         {"the Shop is missing", "boom"},
         {},
         {"unexpected error: boom"}},
        {"a claim that covered nothing, warnings do not count",
         {"Shop", "late"},
         {"the Shop is missing"},
         {},
         {"expected an error containing \"late\", none was logged"}},
        {"a skipped test may leave a claim unused, not an error unclaimed",
         {"Shop"},
         {"boom"},
         {},
         {"unexpected error: boom"},
         true},
    };
    // Logged before the first BeginTest, which must drop it: no case lists it among its problems.
    Log::Error("an error of an earlier test");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expected_errors::BeginTest();
        for (const std::string& claim : c.claimsBefore)
            ExpectError(claim);
        for (const std::string& error : c.errors)
            Log::Error(error);
        // Contains "late", which the fifth case claims, so that case would fail if a warning could
        // satisfy a claim.
        Log::Warning("late warning");
        for (const std::string& claim : c.claimsAfter)
            ExpectError(claim);
        EXPECT_EQ(expected_errors::EndTest(c.skipped), c.problems);
    }
}

} // namespace
} // namespace ec::test
