#pragma once
// Errors are part of what a test checks. Every test program's main (TestMain.cpp) records the error-level
// log lines of each test, caught exceptions included; when the test ends it fails on any line no claim
// covers, and on any claim that covered no line. A test that provokes an error on purpose claims it:
//     ExpectError("Canvas event: the target 'Shop' of the call to 'Open' is missing");
// A claim covers every error line of the test that contains its text, logged before or after the claim.

#include <string>
#include <vector>

namespace ec::test {

void ExpectError(std::string part);

// The checks TestMain runs around each test.
namespace expected_errors {
void BeginTest();
// What the test did wrong, one problem per entry; empty when its errors and claims agree. A test that was
// skipped may leave claims unused (it stopped before provoking them), never errors unclaimed.
std::vector<std::string> EndTest(bool skipped = false);
} // namespace expected_errors

} // namespace ec::test
