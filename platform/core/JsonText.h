#pragma once
// Reading JSON text from outside (data files, materials, shader descriptions, input scripts). Values
// nested deeper than kMaxJsonDepth are refused before they are parsed: copying, printing or comparing
// such a value recurses once per level and would overflow the call stack.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ec {

inline constexpr int kMaxJsonDepth = 512;

class JsonTooDeepError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses `text`; `what` (usually the file name) starts the message of a value nested too deep. Errors of
// the JSON itself are nlohmann::json::parse_error, as from nlohmann::json::parse.
nlohmann::json ParseJsonText(std::string_view text, const std::string& what);
// The same, keeping the keys of each object in the order of the text (for tools that write it back).
nlohmann::ordered_json ParseOrderedJsonText(std::string_view text, const std::string& what);
// Destroys a value bottom-up, emptying each list and object after its items. nlohmann's own destructor
// first moves every nested value onto a stack of its own, which for a data file of many small values costs
// about as much again as freeing them. Levels deeper than kMaxJsonDepth are left to that destructor.
void DiscardJson(nlohmann::json&& value);
// Only the depth check, for JSON another library parses. Throws JsonTooDeepError.
void CheckJsonDepth(std::string_view text, const std::string& what);

} // namespace ec
