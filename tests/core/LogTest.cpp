/*
 * Checks how log text is escaped, written to a file and coloured for a terminal.
 */
#include "Log.h"

#include "TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace ec::test {
namespace {

TEST(LogTest, ControlCharactersAreEscapedAndOtherTextKept) {
    // The last case gives its length because a string made from the bare literal would end at the
    // embedded null.
    const std::pair<std::string, std::string> cases[] = {
        {"plain text, tabs\tand ünïcödé", "plain text, tabs\tand ünïcödé"},
        {"https://a.example/\r\nX-Injected: 1", "https://a.example/\\r\\nX-Injected: 1"},
        {"bell\a escape\x1b[2J del\x7f", "bell\\x07 escape\\x1b[2J del\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(EscapeControlCharacters(text), escaped);
}

TEST(LogTest, AFileSinkWritesOneLinePerEntry) {
    TempFolder folder;
    std::string path = (folder / "log.txt").string();
    {
        // The block ends the sink's life, so that nothing is still held back when the file is
        // read.
        FileSink sink(path);
        sink.Write(LogLevel::Error, "no network time from https://a.example/\r\nX-Injected: 1");
        sink.Write(LogLevel::Info, "next");
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "error: no network time from https://a.example/\\r\\nX-Injected: 1\nnext\n");
}

TEST(LogTest, ColourTagsBecomeTerminalColoursAndBlackIsTheDefaultColour) {
    // The hex pairs become decimal: FF8000 gives 255;128;0. 000000 is the exception and gives code
    // 39, and a colour with other than hex digits leaves the tag as it stood.
    EXPECT_EQ(ColourTagsToAnsi("<color=#000000>GameManager</color>: x"), "\x1b[39mGameManager\x1b[0m: x");
    EXPECT_EQ(ColourTagsToAnsi("<color=#FF8000>a</color>"), "\x1b[38;2;255;128;0ma\x1b[0m");
    EXPECT_EQ(ColourTagsToAnsi("<color=#GG0000>a"), "<color=#GG0000>a");
}

} // namespace
} // namespace ec::test
