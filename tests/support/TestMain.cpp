// The main of every test program: GoogleTest with a listener that fails a test on the error lines it
// logged without claiming them (ExpectedErrors.h). It covers every test, whether it makes an engine through
// the scene fixture, makes its own or none at all.

#include "ExpectedErrors.h"

#include <gtest/gtest.h>

namespace {

class ErrorCheck : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ec::test::expected_errors::BeginTest(); }
    // Runs after the fixture is torn down (its engine gone) and before the result is printed, so a problem
    // still fails this test.
    void OnTestEnd(const ::testing::TestInfo& test) override {
        for (const std::string& problem : ec::test::expected_errors::EndTest(test.result()->Skipped()))
            ADD_FAILURE() << problem;
    }
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ErrorCheck);
    return RUN_ALL_TESTS();
}
