// TimeManager's stored moments: storing, loading, the reached checks and the countdowns.

#include "Clock.h"
#include "Log.h"
#include "economy/PrefsStore.h"
#include "economy/StoredMoment.h"
#include "economy/TimeManager.h"

#include <algorithm>

namespace ec {

namespace {
// The template argument is spelled out because the literal 0 is an int and std::max needs both
// arguments to have one type.
int64_t NotNegative(int64_t value) {
    return std::max<int64_t>(value, 0);
}
} // namespace

// ---- checks ---------------------------------------------------------------------------------------------

bool TimeManager::IsDateExist(std::string_view key) const {
    return PrefsStore::HasKey(key);
}

bool TimeManager::IsNetDateReached(std::string_view key) const {
    // The existence test matters because a missing key loads as DateTime::MinValue(), which the
    // comparison alone would count as long reached. A key holding unusable text does exist, so it
    // still counts as reached once network time is known.
    return IsDateExist(key) && IsNetTimeMoreThanSavedValue(key);
}

bool TimeManager::IsLocalDateReached(std::string_view key) const {
    // Works without network time, but the answer moves with the device's date.
    return IsDateExist(key) && IsCurrentTimeMoreThanSavedValue(key);
}

bool TimeManager::IsNetTimeMoreThanSavedValue(std::string_view key) const {
    if (!internetTime)
        return false;
    // Equality counts as reached: at exactly the stored moment the difference is zero and passes.
    return (*internetTime - DTOLoad(key)).TotalHours() >= 0;
}

bool TimeManager::IsCurrentTimeMoreThanSavedValue(std::string_view key) const {
    return (Clock::UtcNow() - DTOLoad(key)).TotalHours() >= 0;
}

// ---- storing --------------------------------------------------------------------------------------------

void TimeManager::StoreMomentText(std::string_view key, const std::optional<std::string>& text) {
    // Removing the key, rather than writing an empty text, keeps IsDateExist truthful, since it
    // asks only whether the key is there.
    if (text)
        PrefsStore::SetString(key, *text);
    else
        PrefsStore::DeleteKey(key);
}

void TimeManager::SetAvailableIn(std::string_view key, TimeSpan time, bool sinceCurrent) {
    Log::Infof("SetAvailableIn {}", time.ToString());
    // With 10:00 stored and network time at 12:00, a span of one hour gives 11:00 when the stored
    // moment is extended, but 13:00 when sinceCurrent is true. Extending needs no network time.
    if (!IsDateExist(key) || sinceCurrent)
        SaveWithCurrentTime(key, time);
    else
        AddToExist(key, time);
}

void TimeManager::SetAvailableExactTime(std::string_view key, DateTime dt) {
    PrefsStore::SetString(key, StoredMoment::ToText(dt));
}

void TimeManager::SaveWithSpecifiedValue(std::string_view key, DateTime dto) {
    PrefsStore::SetString(key, StoredMoment::ToText(dto));
}

void TimeManager::SaveWithCurrentTime(std::string_view key, TimeSpan add) {
    Log::Infof("SaveWithCurrentTime {} {}", key, add.ToString());
    std::optional<std::string> text = ToStrInternetTime(add);
    if (!text)
        Log::Errorf("Your value {} cant be saved until you get net time!", key);
    StoreMomentText(key, text);
}

void TimeManager::SaveWithCurrentTime(std::string_view key) {
    // Leaves before StoreMomentText, which would delete the key when handed no text.
    if (!isInternetTimeExist) {
        Log::Error(
            "You are trying to use net time while it's not available yet! Or network is not reachable!");
        return;
    }
    StoreMomentText(key, ToStrInternetTime(TimeSpan::Zero()));
}

void TimeManager::SaveWithNetTime(std::string_view key, TimeSpan add) {
    std::optional<std::string> text = ToStrInternetTime(add);
    if (!text)
        Log::Error("Your value cant be saved until you get net time!");
    StoreMomentText(key, text);
}

void TimeManager::AddToExist(std::string_view key, TimeSpan add) {
    // An absent key would make the sum count from DateTime::MinValue(), which is why
    // SetAvailableIn checks IsDateExist before coming here.
    SaveWithSpecifiedValue(key, DTOLoad(key) + add);
}

// ---- countdowns -----------------------------------------------------------------------------------------

TimeSpan TimeManager::GetTimeDifference(std::string_view key, bool isCurrentMore) const {
    std::optional<DateTime> now = ToDTONetTimeAsUnixTime();
    if (!now) {
        Log::Errorf("TimeManager.GetTimeDifference({}): there is no network time yet", key);
        return TimeSpan::Zero();
    }
    DateTime stored = DTOLoad(key);
    TimeSpan d = isCurrentMore ? *now - stored : stored - *now;
    // Whole days are dropped, so 1 day 02:03:04 becomes 02:03:04. The components keep the sign of
    // the difference: a moment 90 seconds past gives minutes -1 and seconds -30.
    return TimeSpan(0, d.Hours(), d.Minutes(), d.Seconds());
}

TimeSpan TimeManager::GetDifference(std::string_view key, bool isCurrentMore) const {
    TimeSpan s = GetTimeDifference(key, isCurrentMore) + currentTimeDif;
    // Each component is floored on its own after the lead is added. A raw 00:10:00 with the device
    // two minutes ahead gives 00:12:00, while a sum of -00:01:30 gives zero. Days can appear only
    // through the lead, as when 23:30:00 plus one hour carries over.
    return TimeSpan(NotNegative(s.Days()), NotNegative(s.Hours()), NotNegative(s.Minutes()),
                    NotNegative(s.Seconds()));
}

// ---- loading --------------------------------------------------------------------------------------------

DateTime TimeManager::GetExact(std::string_view key) const {
    return DTOLoad(key);
}

DateTime TimeManager::DTOLoad(std::string_view key) const {
    // Absent and unusable values both end as DateTime::MinValue(), so a caller that must tell
    // "never stored" from a real moment has to ask IsDateExist.
    return StoredMoment::FromText(key, StrLoad(key)).value_or(DateTime::MinValue());
}

std::string TimeManager::StrLoad(std::string_view key) const {
    return PrefsStore::GetString(key, "");
}

std::optional<std::string> TimeManager::ToStrInternetTime(TimeSpan add) const {
    if (!internetTime) {
        Log::Info("null time");
        return std::nullopt;
    }
    // The span may be negative, which puts the moment in the past, as Time_BackTo_ForFirstTime
    // does.
    return StoredMoment::ToText(*internetTime + add);
}

std::optional<DateTime> TimeManager::ToDTONetTimeAsUnixTime() const {
    // Returning none instead of a substitute date lets GetTimeDifference report the missing
    // network time.
    if (!internetTime)
        return std::nullopt;
    return internetTime->ToUtc();
}

DateTime TimeManager::ToDTOCurrentTimeAsUnixTime() const {
    return Clock::UtcNow();
}

// ---- daily reward ---------------------------------------------------------------------------------------

void TimeManager::DailyReward::Time_TestDebugSetActive() {
    // Five seconds ahead of network time, so Is24HoursLeft turns true after a short wait.
    Instance()->SaveWithNetTime(LastRewardDateTime, TimeSpan(0, 0, 0, 5));
}

void TimeManager::DailyReward::Time_BackTo_ForFirstTime() {
    // A day in the past, so Is24HoursLeft is true at once.
    Instance()->SaveWithNetTime(LastRewardDateTime, TimeSpan(0, -24, 0, 0));
}

void TimeManager::DailyReward::Time_DailyTaken() {
    // Stores the end of the wait, not the moment of taking: taken at 08:00, the key holds 08:00 of
    // the next day.
    Instance()->SaveWithNetTime(LastRewardDateTime, TimeSpan(0, 24, 0, 0));
}

DateTime TimeManager::DailyReward::Time_GetBackTo() {
    return Instance()->DTOLoad(LastRewardDateTime);
}

bool TimeManager::DailyReward::Is24HoursLeft() {
    // True once the stored moment has been reached, not while time remains. With nothing stored it
    // is true as soon as network time is known, and without network time it is false.
    return Instance()->IsNetTimeMoreThanSavedValue(LastRewardDateTime);
}

TimeSpan TimeManager::DailyReward::GetCurrentTimeDifference() {
    TimeSpan d = Instance()->GetTimeDifference(LastRewardDateTime, false);
    // A moment already past shows as zero. Unlike GetDifference, this leaves out the device's
    // lead.
    return d.TotalSeconds() < 0 ? TimeSpan::Zero() : d;
}

} // namespace ec
