#pragma once
// StoredMoment: how a moment sits in the store, as the decimal text of its signed 64-bit Unix milliseconds
// ("1797519605000"). An empty text means no moment. A text that is not such a number, or one outside the
// years 1 to 9999, also reads as no moment, with an error line naming the key; the stored text is left
// alone.

#include "DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace ec {

class StoredMoment {
public:
    static std::string ToText(DateTime moment);
    // The moment in UTC, or none for an empty or unusable text.
    static std::optional<DateTime> FromText(std::string_view key, std::string_view text);
};

} // namespace ec
