#pragma once
// TimeManager: the single instance that gives the timed features (free spins, time gifts) a clock the
// player cannot move by changing the device's date. Its set-up sends one GET request to the time server
// (TimeServerUrl(): the --time-server setting, else the device default) and takes the current time from the
// response's "date" header, in UTC; from then on internetTime runs on with the steady stopwatch. A request
// that fails, or a response without a usable "date" header, logs an error and leaves the run without
// network time; nothing retries.
//
// Moments are stored directly in the store (not through the cache) as StoredMoment texts, and the
// questions the timers ask (does a moment exist, has it been reached by network or device time, how long
// until it) are answered from there. A missing moment reads as DateTime::MinValue(). The displayed
// countdown (GetDifference) keeps only the hours, minutes and seconds of the raw difference to network time
// and adds the device clock's lead over the server measured at synchronisation (currentTimeDif); negative
// components show as 0, so a moment in the past counts down to 00:00:00.
//
// Storing from network time (SaveWithNetTime, SaveWithCurrentTime with a span) before the time is known
// logs the error and removes the key, so that every reader sees no stored moment rather than an old one;
// SaveWithCurrentTime(key) without a span logs its error and leaves the key alone.

#include "DateTime.h"
#include "Math.h"
#include "Routine.h"
#include "Stopwatch.h"
#include "TimeSpan.h"
#include "WebRequest.h"
#include "toolkit/SingletonBehaviour.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ec {

class TimeManager : public SingletonBehaviour<TimeManager> {
    EC_COMPONENT(TimeManager, SingletonBehaviour<TimeManager>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true, .setUp = SingletonSetUp::Initialize};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    using Callback = std::function<void()>;

    static constexpr std::string_view freeSpinKey = "FreeSpin";
    static constexpr std::string_view hours24Key = "hours24key";
    static constexpr std::string_view nextTimeGiftKey = "nextTimeGiftKey";

    // The network time, running on once known (UTC).
    std::optional<DateTime> internetTime;
    bool isInternetTimeExist = false;
    bool isHaveInternet = false;
    // Device time minus network time at synchronisation, whole seconds.
    TimeSpan currentTimeDif;
    // Runs from the synchronisation on.
    Stopwatch sw;

    // Where the time request goes: the override when set, else Network::DefaultTimeServerUrl().
    static std::string TimeServerUrl();
    static void SetTimeServerUrl(std::optional<std::string> url);
    static inline double requestTimeoutSeconds = WebRequest::defaultTimeoutSeconds;

    // Another time request; success or fail (either may be empty) runs when it ends.
    void GetInternetTime(Callback success, Callback fail);

    // ---- checks ----
    bool IsDateExist(std::string_view key) const;
    bool IsNetDateReached(std::string_view key) const;
    bool IsLocalDateReached(std::string_view key) const;
    bool IsNetTimeMoreThanSavedValue(std::string_view key) const;
    bool IsCurrentTimeMoreThanSavedValue(std::string_view key) const;

    // ---- storing ----
    // Network time + time when the key is absent or sinceCurrent; otherwise the stored moment + time.
    void SetAvailableIn(std::string_view key, TimeSpan time, bool sinceCurrent);
    void SetAvailableExactTime(std::string_view key, DateTime dt);
    void SaveWithSpecifiedValue(std::string_view key, DateTime dto);
    void SaveWithCurrentTime(std::string_view key, TimeSpan add);
    void SaveWithCurrentTime(std::string_view key);
    void SaveWithNetTime(std::string_view key, TimeSpan add);
    void AddToExist(std::string_view key, TimeSpan add);

    // ---- countdowns ----
    // Stored moment - network time (or the reverse when isCurrentMore), hours, minutes and seconds only;
    // zero with an error line while there is no network time.
    TimeSpan GetTimeDifference(std::string_view key, bool isCurrentMore = false) const;
    TimeSpan GetDifference(std::string_view key, bool isCurrentMore) const;

    // ---- loading ----
    DateTime GetExact(std::string_view key) const;
    DateTime DTOLoad(std::string_view key) const;
    std::string StrLoad(std::string_view key) const;
    // Unix milliseconds of network time + add as text; none (and the line "null time") without it.
    std::optional<std::string> ToStrInternetTime(TimeSpan add) const;
    std::optional<DateTime> ToDTONetTimeAsUnixTime() const;
    DateTime ToDTOCurrentTimeAsUnixTime() const;
    std::optional<DateTime> GetCurrentTime() const { return internetTime; }

    // ---- reachability ----
    bool IsReachable();
    bool IsReachableCache() const { return isHaveInternet; }
    void UpdateState();

    // ---- display texts for testers ----
    std::string CurrentTime() const;
    std::string CurrentInternetTime() const;
    std::string FreeSpinTime() const;
    std::string Hours24UTC() const;

    // A ready-made daily-reward timer on the key "Last Reward Date Time"; the game does not use it.
    class DailyReward {
    public:
        static constexpr std::string_view LastRewardDateTime = "Last Reward Date Time";
        static void Time_TestDebugSetActive();
        static void Time_BackTo_ForFirstTime();
        static void Time_DailyTaken();
        static DateTime Time_GetBackTo();
        static bool Is24HoursLeft();
        static TimeSpan GetCurrentTimeDifference();
    };

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void Initialize() override;
    Routine RequestTime(Callback success, Callback fail);
    void FailRequest(const Callback& fail);
    void Synchronise(DateTime serverTime);
    // Stores the text, or removes the key when there is none.
    static void StoreMomentText(std::string_view key, const std::optional<std::string>& text);
    std::string MomentTextOf(std::string_view key) const;

    // Network time at synchronisation; internetTime is this plus the stopwatch's whole milliseconds.
    std::optional<DateTime> syncedTime;
};

} // namespace ec
