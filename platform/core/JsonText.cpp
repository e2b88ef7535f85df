/*
 * Parses JSON text into nlohmann values under a nesting limit, and frees such values.
 * ParseJsonText tries ReadWellFormedJson first and comes to the depth scan and nlohmann's parser
 * only when that returns nothing; ParseOrderedJsonText has no such shortcut and scans the text
 * each time. The scan has to come before the parse, so that a value nested too deep is refused
 * before it exists.
 */
#include "JsonText.h"

#include "JsonReader.h"

#include <fmt/format.h>

namespace ec {

namespace {
// The deepest nesting of arrays and objects in the text, stopping early past `limit`. Brackets inside
// strings do not count; text that is not JSON is left for the parser to report.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // An escape takes the next character with it, so the quote in \" does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // One level past the limit settles the answer: with a limit of 512 the scan returns
            // 513 at most.
            if (deepest > limit)
                break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}
} // namespace

void CheckJsonDepth(std::string_view text, const std::string& what) {
    if (NestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth)
        throw JsonTooDeepError(
            fmt::format("{}: arrays and objects nested deeper than {} levels", what, kMaxJsonDepth));
}

namespace {
// Children are emptied before their container is cleared, so the destructors that clear() runs
// find only empty containers down to the depth limit.
void EmptyBottomUp(nlohmann::json& value, int depth) {
    if (depth > kMaxJsonDepth)
        return;
    if (value.is_object()) {
        auto& members = value.get_ref<nlohmann::json::object_t&>();
        for (auto& [key, member] : members)
            EmptyBottomUp(member, depth + 1);
        members.clear();
    } else if (value.is_array()) {
        auto& items = value.get_ref<nlohmann::json::array_t&>();
        for (auto& item : items)
            EmptyBottomUp(item, depth + 1);
        items.clear();
    }
}
} // namespace

void DiscardJson(nlohmann::json&& value) {
    nlohmann::json gone = std::move(value);
    EmptyBottomUp(gone, 0);
}

nlohmann::json ParseJsonText(std::string_view text, const std::string& what) {
    if (std::optional<nlohmann::json> value = ReadWellFormedJson(text))
        return std::move(*value);
    CheckJsonDepth(text, what);
    return nlohmann::json::parse(text);
}

nlohmann::ordered_json ParseOrderedJsonText(std::string_view text, const std::string& what) {
    CheckJsonDepth(text, what);
    return nlohmann::ordered_json::parse(text);
}

} // namespace ec
