/*
 * Turns moments into stored decimal text and back; reading is the guarded side, where every check
 * must pass before the number becomes a DateTime.
 */
#include "economy/StoredMoment.h"

#include "Log.h"
#include "NumberCulture.h"

namespace ec {

std::string StoredMoment::ToText(DateTime moment) {
    return NumberCulture::Int64ToText(moment.UnixMillis());
}

std::optional<DateTime> StoredMoment::FromText(std::string_view key, std::string_view text) {
    // Tested before parsing, so that an empty text gives no moment without an error line.
    if (text.empty())
        return std::nullopt;
    std::optional<int64_t> millis = NumberCulture::ParseInt64(text);
    if (!millis) {
        Log::Errorf("TimeManager: the stored \"{}\" is not a time stamp (\"{}\"); reading it as no moment",
                    key, text);
        return std::nullopt;
    }
    // Compared as plain numbers, so FromUnixMillis only receives values within DateTime's range;
    // both end points are accepted.
    if (*millis < DateTime::MinValue().UnixMillis() || *millis > DateTime::MaxValue().UnixMillis()) {
        Log::Errorf(
            "TimeManager: the stored \"{}\" lies outside the years 1 to 9999 ({}); reading it as no moment",
            key, text);
        return std::nullopt;
    }
    return DateTime::FromUnixMillis(*millis);
}

} // namespace ec
