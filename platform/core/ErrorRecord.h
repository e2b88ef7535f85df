#pragma once
// Every error-level log line written while a record is attached to the log, in order. Caught exceptions are
// among them: every hook boundary reports what it catches at error level (Engine::ReportException). The
// engine keeps one for its lifetime (Engine::Errors(): the summary's error count); the test programs keep
// one per test and fail a test on the errors it did not expect. Main thread only, like the log.

#include <string>
#include <string_view>
#include <vector>

namespace ec {

class ErrorRecord {
public:
    // Attaches to the log at once; detaches when destroyed.
    ErrorRecord();
    ~ErrorRecord();
    ErrorRecord(const ErrorRecord&) = delete;
    ErrorRecord& operator=(const ErrorRecord&) = delete;

    void Add(std::string_view text) { lines.emplace_back(text); }
    const std::vector<std::string>& Lines() const { return lines; }
    size_t Count() const { return lines.size(); }
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
};

} // namespace ec
