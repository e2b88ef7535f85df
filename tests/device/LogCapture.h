#pragma once
// Attaches a capture sink to the log for the lifetime of the object and offers look-ups by level.

#include "Log.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ec::test {

class LogCapture {
public:
    LogCapture() : sink(std::make_shared<CaptureSink>()) { Log::AddSink(sink); }
    ~LogCapture() { Log::RemoveSink(sink); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    CaptureSink& Sink() { return *sink; }
    std::vector<std::string> Lines(LogLevel level) const {
        std::vector<std::string> texts;
        for (const LogLine& line : sink->Lines())
            if (line.level == level)
                texts.push_back(line.text);
        return texts;
    }
    std::vector<std::string> Errors() const { return Lines(LogLevel::Error); }

private:
    std::shared_ptr<CaptureSink> sink;
};

} // namespace ec::test
