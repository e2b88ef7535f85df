// The fast reader of data files against nlohmann's parser: the same values for every well-formed text,
// every game data file included, and nothing for text it must leave to nlohmann.

#include "JsonReader.h"

#include "JsonText.h"
#include "SceneTest.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ec::test {
namespace {

// Equal values with equal kinds at every depth (nlohmann's == takes 1, 1u and 1.0 for equal).
::testing::AssertionResult SameJson(const nlohmann::json& a, const nlohmann::json& b, const std::string& at) {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.type_name() << " against " << b.type_name();
    if (a.is_object() || a.is_array()) {
        // The loop below tests only ia against its end, so equal sizes are what keeps ib from
        // running past b.
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << at << ": " << a.size() << " entries against " << b.size();
        // nlohmann::json keeps an object's members sorted by key, so two equal objects walk in
        // step whatever order their texts had, and the keys can be compared pairwise.
        auto ia = a.begin();
        auto ib = b.begin();
        for (; ia != a.end(); ++ia, ++ib) {
            if (a.is_object() && ia.key() != ib.key())
                return ::testing::AssertionFailure() << at << ": key " << ia.key() << " against " << ib.key();
            // The path grows with the depth: a difference in the 2 of {"a": [1, 2]} is reported at
            // the starting path plus /a/[], without the index. The first difference found ends the
            // whole comparison.
            if (auto r = SameJson(*ia, *ib, at + "/" + (a.is_object() ? ia.key() : "[]")); !r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    // -0.0 == 0.0 holds for doubles, so the final comparison would let a lost minus sign pass; the
    // -0.0 among the cases depends on this check.
    if (a.is_number_float() && std::signbit(a.get<double>()) != std::signbit(b.get<double>()))
        return ::testing::AssertionFailure() << at << ": the sign of zero differs";
    if (a != b)
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

TEST(JsonReaderTest, WellFormedTextReadsAsNlohmannReadsIt) {
    // The long integers sit on both sides of the 64-bit limits: 18446744073709551615 still fits an
    // unsigned integer and one more becomes a double, as does anything below -9223372036854775808.
    // SameJson compares kinds, so a reader that switches one number too early or too late fails.
    const std::string cases[] = {
        "{}",
        " [ ] ",
        "\xEF\xBB\xBF{\"bom\": 1}",
        "[0, -0, 1, -1, 18446744073709551615, 18446744073709551616, 9223372036854775807, "
        "-9223372036854775808, -9223372036854775809, 123456789012345678901234567890]",
        "[1.5, -2.5e-3, 1E22, 0.1, 1e+2, 5E-1, -0.0, 4.9e-324, 2.2250738585072014e-308, "
        "1.7976931348623157e308]",
        "{\"b\": 1, \"a\": [true, false, null], \"a\": {\"x\": \"later wins\"}}",
        "\t\r\n{\"s\": \"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0041\\u00e9\\u20ac\\ud83d\\ude00\\u0000\"}",
        "[\"caf\xC3\xA9\", \"\xE2\x82\xAC\", \"\xF0\x9F\x98\x80\", \"\xED\x9F\xBF\", \"\xF4\x8F\xBF\xBF\"]",
        "{\"deep\": [[[[[[[[{\"k\": [1, {\"z\": -3.25}]}]]]]]]]]}",
        "[[1, 2, 3], [], [4, [5, [], 6], 7], {\"a\": [8, 9]}, 10]",
        "\"just a string\"",
        "42",
    };
    for (const auto& text : cases) {
        std::optional<nlohmann::json> fast = ReadWellFormedJson(text);
        ASSERT_TRUE(fast) << text;
        EXPECT_TRUE(SameJson(*fast, nlohmann::json::parse(text), text));
    }
}

TEST(JsonReaderTest, TextItCannotTakeForCertainIsLeftToNlohmann) {
    const std::string cases[] = {
        "",
        "   ",
        "01",
        "1.",
        ".5",
        "+1",
        "-",
        "1e",
        "1e400",
        "[1,]",
        "[1 2]",
        "{\"a\" 1}",
        "{\"a\": 1,}",
        "{1: 2}",
        "tru",
        "nul",
        "[1] x",
        "\"open",
        "\"tab\there\"",
        "\"line\nbreak\"",
        "\"\\q\"",
        "\"\\u12\"",
        "\"\\ud800\"",
        "\"\\udc00\"",
        "\"\\ud800\\u0041\"",
        "\"\xC0\x80\"",
        "\"\xE0\x80\x80\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xC3\"",
        "\"\x80\"",
        "\xEF\xBB{}",
    };
    for (const auto& text : cases) {
        EXPECT_FALSE(ReadWellFormedJson(text)) << text;
        // nlohmann refuses each (1e400 as a number out of range, the rest as parse errors).
        EXPECT_THROW(ParseJsonText(text, "data.json"), nlohmann::json::exception) << text;
    }
    // With a limit of 2 this would be [[[]]]; dropping the first and last character leaves [[]],
    // which is exactly as deep as allowed. The two checks pin the limit from both sides.
    const std::string tooDeep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
    EXPECT_FALSE(ReadWellFormedJson(tooDeep));
    EXPECT_TRUE(ReadWellFormedJson(tooDeep.substr(1, 2 * kMaxJsonDepth)));
}

TEST(JsonReaderTest, EveryDataFileOfTheGameReadsAsNlohmannReadsIt) {
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(AssetsDir())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        // Binary mode hands over the bytes as stored, so line endings are not translated before
        // the two parsers see them.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::optional<nlohmann::json> fast = ReadWellFormedJson(text.str());
        ASSERT_TRUE(fast) << entry.path();
        EXPECT_TRUE(SameJson(*fast, nlohmann::json::parse(text.str()), entry.path().string()));
        ++files;
    }
    // An empty folder would pass the loop without one comparison; the count makes sure that files
    // were really read.
    EXPECT_GT(files, 100u);
}

} // namespace
} // namespace ec::test
