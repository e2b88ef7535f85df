// TimeManager: network time from a loopback server's "date" header, the failures that leave no network
// time, the stopwatch advance, storing and loading moments, the reached checks and the countdowns.

#include "economy/TimeManager.h"

#include "EconomyTest.h"
#include "Network.h"
#include "TimeServer.h"
#include "economy/PrefsStore.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace ec::test {
namespace {

// Synchronises a TimeManager with a loopback server that answers with this one date, then moves
// fake clocks and checks what the manager stores, reports and counts down. Two times are kept
// apart: network time, which starts from the server's date and runs on with the stopwatch, and the
// device clock, which can be set to disagree. StartTimeManager sets the server address, creates
// the manager and runs frames until its request has ended; Synchronised also requires success.
// Moments are stored as text in Unix milliseconds, so this date is 1797519600000.
constexpr const char* kServerDate = "Thu, 17 Dec 2026 15:00:00 GMT";

class TimeManagerTest : public EconomyTest {
protected:
    // The override is static and would otherwise carry over into later tests.
    ~TimeManagerTest() override { Network::SetReachableOverride(std::nullopt); }

    // StartTimeManager takes any Error line as the end of a failed request, so a test that starts
    // several managers has to clear the log between them.
    bool HasError() const {
        return std::any_of(Lines().begin(), Lines().end(),
                           [](const LogLine& l) { return l.level == LogLevel::Error; });
    }
    bool ErrorContaining(const std::string& text) const {
        return std::any_of(Lines().begin(), Lines().end(), [&](const LogLine& l) {
            return l.level == LogLevel::Error && l.text.find(text) != std::string::npos;
        });
    }
    // A time manager whose one request goes to `url`, with frames run until that request has ended.
    TimeManager& StartTimeManager(const std::string& url, bool debug = false) {
        // The address must be set before the manager exists, because the manager sends its request
        // on its own when it starts.
        TimeManager::SetTimeServerUrl(url);
        TimeManager::isDebug = debug;
        TimeManager& manager = AddManager<TimeManager>("TimeManager");
        EXPECT_TRUE(RunFramesUntil([&] { return manager.isInternetTimeExist || HasError(); }))
            << "the time request never ended";
        TimeManager::isDebug = false;
        return manager;
    }
    // A time manager synchronised to kServerDate.
    TimeManager& Synchronised() {
        TimeManager& manager = StartTimeManager(server.Url());
        // The wait also ends on an error, so success needs its own check.
        EXPECT_TRUE(manager.isInternetTimeExist) << ::testing::PrintToString(Texts());
        return manager;
    }
    // The same moment as kServerDate; the two have to be changed together.
    static DateTime ServerMoment() { return DateTime::FromCivil(2026, 12, 17, 15, 0, 0); }

    TimeServer server{kServerDate};
};

TEST_F(TimeManagerTest, NetworkTimeIsTheDateHeaderInUtc) {
    TimeManager& time = StartTimeManager(server.Url(), true);
    ASSERT_TRUE(time.isInternetTimeExist);
    ASSERT_TRUE(time.internetTime.has_value());
    EXPECT_EQ(*time.internetTime, ServerMoment());
    EXPECT_EQ(time.internetTime->Offset(), TimeSpan::Zero());
    // The device clock in this fixture starts at the server's moment, so there is no difference to
    // record.
    EXPECT_EQ(time.currentTimeDif, TimeSpan::Zero());
    EXPECT_TRUE(Logged("<color=#000000>TimeManager: Global UTC time: 2026-12-17 15:00:00 +00:00</color>"));
    time.SaveWithNetTime("moment", TimeSpan(0, 0, 0, 5));
    // Five seconds add 5000 to the 1797519600000 milliseconds of the server's date.
    EXPECT_EQ(time.StrLoad("moment"), "1797519605000");
    EXPECT_EQ(time.ToStrInternetTime(TimeSpan::Zero()), "1797519600000");
    EXPECT_EQ(time.CurrentInternetTime(), "2026-12-17 15:00:00 +00:00");
    RunFrames(30);
    // Later frames advance the time locally and send no further request.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(TimeManagerTest, WithoutAUsableDateThereIsNoNetworkTime) {
    ExpectError("TimeManager: no network time: the request to ");
    ExpectError("\"date\" header (\"\")");
    ExpectError("\"date\" header (\"Thursday, 17-Dec-26 15:00:00 GMT\")");
    TimeServer noDate("");
    // The RFC 850 form of the same moment; it is not accepted in place of the form used in
    // kServerDate.
    TimeServer badDate("Thursday, 17-Dec-26 15:00:00 GMT");
    struct Case {
        std::string url;
        const char* errorText;
    };
    for (const Case& c : {Case{ClosedLoopbackUrl(), "request to"}, Case{noDate.Url(), "\"date\""},
                          Case{badDate.Url(), "\"date\""}}) {
        engine->NewScene("Attempt");
        // An error left from the previous case would end the wait in StartTimeManager before this
        // request has finished.
        log->Clear();
        TimeManager& time = StartTimeManager(c.url, true);
        EXPECT_FALSE(time.isInternetTimeExist) << c.url;
        EXPECT_FALSE(time.internetTime.has_value()) << c.url;
        EXPECT_TRUE(ErrorContaining(c.errorText)) << c.url << ::testing::PrintToString(Texts());
        EXPECT_TRUE(ErrorContaining(c.url)) << c.url;
        // More frames must not make up a time: the stopwatch has no moment to advance from.
        RunFrames(5);
        EXPECT_FALSE(time.internetTime.has_value());
        // False for lack of network time. Once the time is known, a missing moment gives true
        // here, as MissingOrUnreadableMomentsLoadAsTheSmallestMoment shows.
        EXPECT_FALSE(time.IsNetTimeMoreThanSavedValue("FreeSpin"));
    }
}

TEST_F(TimeManagerTest, AnUnreachableServerTracesNetworkErrorAndCallsTheFailureCallback) {
    ExpectError("TimeManager: no network time: the request to ");
    TimeManager& time = StartTimeManager(ClosedLoopbackUrl(), true);
    EXPECT_TRUE(Logged("<color=#000000>TimeManager: NETWORK ERROR</color>"));
    int failed = 0, succeeded = 0;
    time.GetInternetTime([&] { ++succeeded; }, [&] { ++failed; });
    // Waits for either callback, so a call to the wrong one is reported by the counts below and
    // not as a timeout.
    EXPECT_TRUE(RunFramesUntil([&] { return failed + succeeded > 0; }));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(succeeded, 0);
}

TEST_F(TimeManagerTest, ALaterFailedRequestKeepsTheSynchronisedTime) {
    ExpectError("TimeManager: no network time: the request to ");
    TimeManager& time = Synchronised();
    // Changed only after the first request has succeeded, so just the second one meets the closed
    // port.
    TimeManager::SetTimeServerUrl(ClosedLoopbackUrl());
    int failed = 0;
    time.GetInternetTime({}, [&] { ++failed; });
    EXPECT_TRUE(RunFramesUntil([&] { return failed > 0; }));
    EXPECT_TRUE(time.isInternetTimeExist);
    ASSERT_TRUE(time.internetTime.has_value());
}

TEST_F(TimeManagerTest, NetworkTimeRunsOnWithTheStopwatchWithoutLosingFractions) {
    TimeManager& time = Synchronised();
    // 800 frames of 12.5 ms: a per-frame cut of the half millisecond would lose 0.4 s.
    for (int i = 0; i < 800; ++i) {
        // The stopwatch moves before the frame, since the manager picks up the elapsed time while
        // the frame runs.
        Clock::AdvanceSteady(0.0125);
        RunFrames(1);
    }
    EXPECT_EQ(*time.internetTime, ServerMoment() + TimeSpan(0, 0, 0, 10));
    // Moving the device clock does not move network time.
    Clock::MoveDeviceTime(TimeSpan(2, 0, 0, 0));
    // Gives the manager a frame in which it could have picked up the two-day jump.
    RunFrames(1);
    EXPECT_EQ(*time.internetTime, ServerMoment() + TimeSpan(0, 0, 0, 10));
}

TEST_F(TimeManagerTest, SetAvailableInSchedulesFromNowOrPushesTheStoredMoment) {
    TimeManager& time = Synchronised();
    // The arguments are days, hours, minutes and seconds, so this is 02:00:05.
    TimeSpan span(0, 2, 0, 5);
    time.SetAvailableIn("FreeSpin", span, false);
    // Nothing was stored yet, so the span counts from network time: 17:00:05.
    EXPECT_EQ(time.DTOLoad("FreeSpin"), ServerMoment() + span);
    EXPECT_TRUE(Logged("SetAvailableIn 02:00:05"));
    time.SetAvailableIn("FreeSpin", span, false);
    // With a moment stored and false passed, the span is added to that moment, giving 19:00:10.
    EXPECT_EQ(time.DTOLoad("FreeSpin"), ServerMoment() + span + span);
    time.SetAvailableIn("FreeSpin", span, true);
    // Passing true ignores the stored moment and counts from now again, back to 17:00:05.
    EXPECT_EQ(time.DTOLoad("FreeSpin"), ServerMoment() + span);
    EXPECT_EQ(time.GetExact("FreeSpin"), ServerMoment() + span);
}

TEST_F(TimeManagerTest, CountdownsDropWholeDaysAndStopAtZero) {
    TimeManager& time = Synchronised();
    struct Case {
        TimeSpan ahead;
        const char* shown;
    };
    // 30 hours are one day and six hours, of which only 06:00:00 is shown. The last two cases lie
    // in the past and give zero instead of a negative time.
    for (Case c : {Case{TimeSpan(0, 30, 0, 0), "06:00:00"}, Case{TimeSpan(0, 1, 59, 58), "01:59:58"},
                   Case{TimeSpan(0, -1, 0, 0), "00:00:00"}, Case{TimeSpan(0, 0, 0, -1), "00:00:00"}}) {
        time.SaveWithSpecifiedValue("nextTimeGiftKey", ServerMoment() + c.ahead);
        EXPECT_EQ(time.GetDifference("nextTimeGiftKey", false).ToString(), c.shown) << c.ahead.ToString();
    }
    time.SaveWithSpecifiedValue("nextTimeGiftKey", ServerMoment() - TimeSpan(0, 3, 2, 1));
    // GetTimeDifference keeps the sign that GetDifference cuts off at zero.
    EXPECT_EQ(time.GetTimeDifference("nextTimeGiftKey", false), -TimeSpan(0, 3, 2, 1));
    // With true, a past moment gives the time elapsed since then.
    EXPECT_EQ(time.GetDifference("nextTimeGiftKey", true).ToString(), "03:02:01");
}

TEST_F(TimeManagerTest, ADeviceClockTenMinutesAheadLengthensCountdownsAndFiresLocalChecksEarly) {
    // Set before synchronising, because the difference between the device clock and the server is
    // taken when the answer arrives.
    Clock::SetFake(ServerMoment() + TimeSpan(0, 0, 10, 0));
    TimeManager& time = Synchronised();
    EXPECT_EQ(time.currentTimeDif, TimeSpan(0, 0, 10, 0));
    time.SetAvailableIn("FreeSpin", TimeSpan(0, 1, 0, 0), false);
    EXPECT_EQ(time.DTOLoad("FreeSpin"), ServerMoment() + TimeSpan(0, 1, 0, 0));
    // Network time leaves 60 minutes, and the 10 minutes of currentTimeDif are added on top.
    EXPECT_EQ(time.GetDifference("FreeSpin", false), TimeSpan(0, 1, 10, 0));
    // 50 minutes later the device clock has reached the moment, network time has not.
    Clock::Advance(TimeSpan(0, 0, 50, 0));
    RunFrames(1);
    EXPECT_TRUE(time.IsLocalDateReached("FreeSpin"));
    EXPECT_FALSE(time.IsNetDateReached("FreeSpin"));
    // Ten minutes remain by network time, plus the same ten minutes of clock difference.
    EXPECT_EQ(time.GetDifference("FreeSpin", false), TimeSpan(0, 0, 20, 0));
    Clock::Advance(TimeSpan(0, 0, 10, 0));
    RunFrames(1);
    // Network time now equals the stored 16:00, and an equal moment counts as reached.
    EXPECT_TRUE(time.IsNetDateReached("FreeSpin"));
}

TEST_F(TimeManagerTest, StoringFromNetworkTimeBeforeItIsKnown) {
    ExpectError("TimeManager: no network time: the request to ");
    ExpectError("You are trying to use net time while it's not available yet! Or network is not reachable!");
    ExpectError("Your value FreeSpin cant be saved until you get net time!");
    ExpectError("Your value cant be saved until you get net time!");
    TimeManager& time = StartTimeManager(ClosedLoopbackUrl());
    PrefsStore::SetString("FreeSpin", "1797519600000");
    time.SaveWithCurrentTime("FreeSpin");
    EXPECT_TRUE(
        Logged("You are trying to use net time while it's not available yet! Or network is not reachable!"));
    // The form without a span saves nothing and leaves the earlier moment in place.
    EXPECT_EQ(time.StrLoad("FreeSpin"), "1797519600000");

    // The forms with a span cannot keep an old moment either: the key goes, so no reader sees one.
    time.SaveWithCurrentTime("FreeSpin", TimeSpan(0, 1, 0, 0));
    EXPECT_TRUE(Logged("SaveWithCurrentTime FreeSpin 01:00:00"));
    EXPECT_TRUE(Logged("null time"));
    EXPECT_TRUE(Logged("Your value FreeSpin cant be saved until you get net time!"));
    EXPECT_FALSE(time.IsDateExist("FreeSpin"));
    PrefsStore::SetString("Last Reward Date Time", "1797519600000");
    TimeManager::DailyReward::Time_DailyTaken();
    EXPECT_TRUE(Logged("Your value cant be saved until you get net time!"));
    EXPECT_FALSE(time.IsDateExist("Last Reward Date Time"));
    EXPECT_EQ(time.DTOLoad("Last Reward Date Time"), DateTime::MinValue());
    // A missing moment loads as the smallest one, yet it does not count as reached, so a reward is
    // not released just because its key is gone.
    EXPECT_FALSE(time.IsLocalDateReached("Last Reward Date Time"));
}

TEST_F(TimeManagerTest, MissingOrUnreadableMomentsLoadAsTheSmallestMoment) {
    ExpectError("TimeManager: the stored \"hours24key\" is not a time stamp (\"tomorrow\")");
    ExpectError("TimeManager: the stored \"hours24key\" is not a time stamp (\"99999999999999999999\")");
    ExpectError(
        "TimeManager: the stored \"hours24key\" lies outside the years 1 to 9999 (-99999999999999999)");
    TimeManager& time = Synchronised();
    EXPECT_EQ(time.DTOLoad("hours24key"), DateTime::MinValue());
    EXPECT_EQ(time.StrLoad("hours24key"), "");
    EXPECT_FALSE(time.IsNetDateReached("hours24key"));
    // This check differs from IsNetDateReached: it compares with the smallest moment as loaded, so
    // a missing key counts as passed.
    EXPECT_TRUE(time.IsNetTimeMoreThanSavedValue("hours24key"));
    EXPECT_EQ(time.GetDifference("hours24key", false), TimeSpan::Zero());
    // The first is not a number, the second is too large for 64 bits, and the third fits but lies
    // about three million years before 1970.
    for (const char* bad : {"tomorrow", "99999999999999999999", "-99999999999999999"}) {
        log->Clear();
        PrefsStore::SetString("hours24key", bad);
        EXPECT_EQ(time.DTOLoad("hours24key"), DateTime::MinValue()) << bad;
        EXPECT_TRUE(ErrorContaining("\"hours24key\"")) << bad;
        // The unreadable text is reported but not replaced.
        EXPECT_EQ(PrefsStore::GetString("hours24key"), bad);
    }
}

TEST_F(TimeManagerTest, ExactAndShiftedMoments) {
    TimeManager& time = Synchronised();
    DateTime midnight = ServerMoment().NextMidnight();
    time.SetAvailableExactTime("hours24key", midnight);
    EXPECT_EQ(time.DTOLoad("hours24key"), midnight);
    time.AddToExist("hours24key", TimeSpan(1, 0, 0, 0));
    EXPECT_EQ(time.DTOLoad("hours24key"), midnight + TimeSpan(1, 0, 0, 0));
    // Midnight after the server's date is 18 December, and AddToExist moved it one day further.
    // Hours24UTC shows the moment kept under hours24key.
    EXPECT_EQ(time.Hours24UTC(), "2026-12-19 00:00:00 +00:00");
    EXPECT_FALSE(time.IsNetDateReached("hours24key"));
    time.SaveWithCurrentTime("now");
    // A moment saved as now is reached at once, without a frame in between.
    EXPECT_TRUE(time.IsNetDateReached("now"));
    EXPECT_TRUE(time.IsLocalDateReached("now"));
}

TEST_F(TimeManagerTest, DailyRewardTimer) {
    TimeManager& time = Synchronised();
    using Daily = TimeManager::DailyReward;
    Daily::Time_DailyTaken();
    // Taking the reward stores the moment when the next one is due, not the moment of taking.
    EXPECT_EQ(Daily::Time_GetBackTo(), ServerMoment() + TimeSpan(1, 0, 0, 0));
    EXPECT_FALSE(Daily::Is24HoursLeft());
    Daily::Time_BackTo_ForFirstTime();
    // The first-time call stores a moment that is already due, so a new player does not wait a
    // day.
    EXPECT_TRUE(Daily::Is24HoursLeft());
    EXPECT_EQ(Daily::GetCurrentTimeDifference(), TimeSpan::Zero());
    Daily::Time_TestDebugSetActive();
    EXPECT_EQ(Daily::GetCurrentTimeDifference(), TimeSpan(0, 0, 0, 5));
    // Five seconds after the server's date, in the same millisecond text as other moments.
    EXPECT_EQ(time.StrLoad(Daily::LastRewardDateTime), "1797519605000");
}

TEST_F(TimeManagerTest, DisplayTextsForTesters) {
    ExpectError("TimeManager: no network time: the request to ");
    TimeManager& time = StartTimeManager(ClosedLoopbackUrl());
    // Comes from the device clock, so it is available without network time.
    EXPECT_EQ(time.CurrentTime(), "2026-12-17 15:00:00 +00:00");
    EXPECT_EQ(time.CurrentInternetTime(), "");
    // With no key stored, the smallest moment itself is printed.
    EXPECT_EQ(time.FreeSpinTime(), "0001-01-01 00:00:00 +00:00");
    PrefsStore::SetString("FreeSpin", "1797519600000");
    // With a moment stored but no network time, the text is empty.
    EXPECT_EQ(time.FreeSpinTime(), "");
}

TEST_F(TimeManagerTest, ReachabilityIsCachedAndRefreshedOnResume) {
    ExpectError("TimeManager: no network time: the request to ");
    TimeManager& time = StartTimeManager(ClosedLoopbackUrl());
    Network::SetReachableOverride(false);
    // IsReachable asks the network anew and renews the value that IsReachableCache returns.
    EXPECT_FALSE(time.IsReachable());
    Network::SetReachableOverride(true);
    EXPECT_FALSE(time.IsReachableCache());
    engine->SetPaused(true);
    // Pausing alone does not renew the cached answer; resuming does, as the last check shows.
    EXPECT_FALSE(time.IsReachableCache());
    engine->SetPaused(false);
    EXPECT_TRUE(time.IsReachableCache());
}

TEST_F(TimeManagerTest, TheRequestGoesToTheConfiguredServer) {
    // Passing no address brings back the default server.
    TimeManager::SetTimeServerUrl(std::nullopt);
    EXPECT_EQ(TimeManager::TimeServerUrl(), Network::DefaultTimeServerUrl());
    TimeManager::SetTimeServerUrl(server.Url());
    EXPECT_EQ(TimeManager::TimeServerUrl(), server.Url());
}

} // namespace
} // namespace ec::test
