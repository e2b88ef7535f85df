#pragma once
// LogValue: a value from outside the code (a stored text, a key read from a file) as it goes into a log
// line. Short values come back unchanged; a long one is cut to its first bytes, on a character boundary,
// and followed by its full length, so a damaged 10 MB value costs one short line instead of 10 MB of log.

#include <cstddef>
#include <string>
#include <string_view>

namespace ec {

// Values up to this many bytes are logged whole.
inline constexpr size_t logValueBytes = 64;

// "abc" for short values; "first 64 bytes... (10485760 bytes)" for longer ones.
std::string LogValue(std::string_view value);

} // namespace ec
