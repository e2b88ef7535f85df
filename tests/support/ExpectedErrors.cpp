#include "ExpectedErrors.h"

#include "ErrorRecord.h"

#include <algorithm>

namespace ec::test {

namespace {
struct TestErrors {
    ErrorRecord record;
    std::vector<std::string> claims;
};

// Made at the first test and kept for the program, so that it outlives every engine a test makes. Its
// record attaches to the log while it is being made, so the log's list of records is complete first and is
// destroyed after it at exit.
TestErrors& Errors() {
    static TestErrors errors;
    return errors;
}
} // namespace

void ExpectError(std::string part) {
    Errors().claims.push_back(std::move(part));
}

namespace expected_errors {

void BeginTest() {
    Errors().record.Clear();
    Errors().claims.clear();
}

std::vector<std::string> EndTest(bool skipped) {
    TestErrors& errors = Errors();
    std::vector<std::string> problems;
    std::vector<bool> used(errors.claims.size(), false);
    for (const std::string& line : errors.record.Lines()) {
        bool claimed = false;
        for (size_t i = 0; i < errors.claims.size(); ++i)
            if (line.find(errors.claims[i]) != std::string::npos)
                claimed = used[i] = true;
        if (!claimed)
            problems.push_back("unexpected error: " + line);
    }
    for (size_t i = 0; i < errors.claims.size(); ++i)
        if (!used[i] && !skipped)
            problems.push_back("expected an error containing \"" + errors.claims[i] + "\", none was logged");
    BeginTest();
    return problems;
}

} // namespace expected_errors
} // namespace ec::test
