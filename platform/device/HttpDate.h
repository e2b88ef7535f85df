#pragma once
// The HTTP date form of a moment, "Tue, 22 Dec 2026 10:00:00 GMT" (IMF-fixdate): what a web server sends
// in its "date" header. Parsing is exact: a three-letter English day name that must match the date,
// ", ", a two-digit day, a three-letter month, a four-digit year, hh:mm:ss and " GMT", nothing around
// it. Names are matched without regard to case. The obsolete RFC 850 and asctime forms are refused.

#include "DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace ec {

// The moment in UTC (offset zero), or nothing when the text is not an exact HTTP date.
std::optional<DateTime> ParseHttpDate(std::string_view text);

// The moment's instant written as an HTTP date in GMT.
std::string FormatHttpDate(DateTime moment);

} // namespace ec
