#pragma once
// The engine's log: information, warning and error lines sent to every attached sink.
// Lines may carry rich-text colour tags (<color=#RRGGBB>...</color>); the terminal sink turns them into
// terminal colours when standard error is a terminal and writes them as they are otherwise. The capture
// sink keeps each line exactly as written, for tests. Error-level lines also go to every attached
// ErrorRecord, which clearing the sinks leaves in place. Main thread only.

#include <fmt/format.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ec {

class ErrorRecord;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Standard error, one line per entry; colour tags become ANSI colours only on a terminal.
class TerminalSink : public LogSink {
public:
    explicit TerminalSink(bool colours);
    void Write(LogLevel level, std::string_view text) override;

private:
    bool colours;
};

// Appends lines to a file, one per entry, tags as they are.
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    void Write(LogLevel level, std::string_view text) override;
    bool IsOpen() const { return file != nullptr; }

private:
    std::FILE* file = nullptr;
};

// Keeps every line in memory, exactly as written.
class CaptureSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
    const std::vector<LogLine>& Lines() const { return lines; }
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    std::vector<LogLine> lines;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    template <class... Args>
    static void Infof(fmt::format_string<Args...> f, Args&&... args) {
        Info(fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
        Warning(fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
        Error(fmt::format(f, std::forward<Args>(args)...));
    }

    // Sinks are shared so a test can keep its capture sink after handing it over.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
    // Error records see every error-level line from now on, until detached (ErrorRecord does both).
    static void Attach(ErrorRecord& record);
    static void Detach(ErrorRecord& record);
    // The default set-up of the executable: one terminal sink on standard error.
    static void UseTerminal();
};

// Turns <color=#RRGGBB>text</color> into ANSI 24-bit colour sequences (#000000: the terminal's default
// colour); other text is kept.
std::string ColourTagsToAnsi(std::string_view text);
// Control characters as escapes (\n, \r, \x1b, ...), so text from outside cannot break a log line in two
// or send commands to a terminal. Tabs stay.
std::string EscapeControlCharacters(std::string_view text);

} // namespace ec
