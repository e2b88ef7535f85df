#pragma once
// A single-pass JSON reader for well-formed data files. It builds the same value nlohmann::json::parse
// builds (unsigned, signed and floating numbers told apart alike, the later of two equal keys kept, a
// leading byte order mark skipped), about three times faster: nlohmann's lexer keeps a copy of every
// token for its messages. It gives up on anything it does not take for certain (malformed text, nesting
// deeper than kMaxJsonDepth, numbers out of range, invalid escapes or UTF-8) by returning nothing; the
// caller then parses with nlohmann::json, which makes the message.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace ec {

std::optional<nlohmann::json> ReadWellFormedJson(std::string_view text);

} // namespace ec
