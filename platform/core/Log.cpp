/*
 * Sends each message to the registered sinks and passes errors on to the attached error records as
 * well. Sinks are shared and kept alive by the list, while records are plain pointers that their
 * owner attaches and detaches. The terminal and file sinks escape control characters so that a
 * message stays on one line; the capture sink stores the text as it came.
 */
#include "Log.h"

#include "ErrorRecord.h"
#include "HexDigit.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace ec {

namespace {
std::vector<std::shared_ptr<LogSink>>& Sinks() {
    static std::vector<std::shared_ptr<LogSink>> sinks;
    return sinks;
}

// Not owned: a record must be detached before it is destroyed, or the next error is written
// through a dangling pointer.
std::vector<ErrorRecord*>& Records() {
    static std::vector<ErrorRecord*> records;
    return records;
}

} // namespace

std::string EscapeControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        // Line breaks become the two visible characters \n or \r. Tabs and bytes from 0x80 up pass
        // unchanged, so UTF-8 text survives.
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if ((u < 0x20 && c != '\t') || u == 0x7f)
            out += fmt::format("\\x{:02x}", u);
        else
            out += c;
    }
    return out;
}

std::string ColourTagsToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    size_t i = 0;
    while (i < text.size()) {
        // A whole tag is 15 characters: 8 of prefix, 6 hex digits, then '>' at offset 14.
        // "<color=#ff8000>" gives 255, 128, 0. A tag with a bad digit falls through and is copied
        // as plain text.
        if (text.compare(i, 8, "<color=#") == 0 && i + 15 <= text.size() && text[i + 14] == '>') {
            int rgb[3];
            bool ok = true;
            for (int c = 0; c < 3; ++c) {
                int hi = HexDigit(text[i + 8 + c * 2]), lo = HexDigit(text[i + 9 + c * 2]);
                ok = ok && hi >= 0 && lo >= 0;
                rgb[c] = hi * 16 + lo;
            }
            if (ok) {
                // Black is the default colour of a trace line: the terminal's own colour keeps it readable
                // on a dark background.
                if (rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0)
                    out += "\x1b[39m";
                else
                    out += fmt::format("\x1b[38;2;{};{};{}m", rgb[0], rgb[1], rgb[2]);
                i += 15;
                continue;
            }
        }
        if (text.compare(i, 8, "</color>") == 0) {
            out += "\x1b[0m";
            i += 8;
            continue;
        }
        out += text[i++];
    }
    return out;
}

TerminalSink::TerminalSink(bool colours_) : colours(colours_) {}

void TerminalSink::Write(LogLevel level, std::string_view text) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // Escaping comes first; the other way round it would also escape the ESC bytes that the colour
    // codes need.
    std::string line = EscapeControlCharacters(text);
    if (colours)
        line = ColourTagsToAnsi(line);
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

// If the file cannot be opened the pointer stays null, and Write then drops its messages.
FileSink::FileSink(const std::string& path) : file(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (file)
        std::fclose(file);
}

void FileSink::Write(LogLevel level, std::string_view text) {
    if (!file)
        return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::string line = EscapeControlCharacters(text);
    std::fprintf(file, "%s%s\n", prefix, line.c_str());
    // Flushed after each line, so lines already written are not lost in the buffer if the program
    // crashes.
    std::fflush(file);
}

void CaptureSink::Write(LogLevel level, std::string_view text) {
    lines.push_back({level, std::string(text)});
}

std::vector<std::string> CaptureSink::Texts() const {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const auto& l : lines)
        out.push_back(l.text);
    return out;
}

bool CaptureSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Compares whole messages, not parts of them, and Contains follows the same rule.
size_t CaptureSink::Count(std::string_view text) const {
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

void Log::Write(LogLevel level, std::string_view text) {
    // Copy: a sink may add or remove sinks while writing.
    auto sinks = Sinks();
    for (auto& s : sinks)
        s->Write(level, text);
    // This list is walked in place, not copied like the sinks, so Attach and Detach must not be
    // called from within Add.
    if (level == LogLevel::Error)
        for (ErrorRecord* r : Records())
            r->Add(text);
}

void Log::Attach(ErrorRecord& record) {
    Records().push_back(&record);
}

void Log::Detach(ErrorRecord& record) {
    std::erase(Records(), &record);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    Sinks().push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::erase(Sinks(), sink);
}

void Log::ClearSinks() {
    Sinks().clear();
}

void Log::UseTerminal() {
    // Colours are used only when stderr is a terminal, which keeps ANSI codes out of redirected
    // output. Each call adds another sink, so calling twice prints each message twice.
    AddSink(std::make_shared<TerminalSink>(isatty(STDERR_FILENO) != 0));
}

} // namespace ec
