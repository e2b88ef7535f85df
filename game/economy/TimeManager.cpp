/*
 * Obtains the time from a server, keeps it running between requests and tracks reachability
 * separately. Initialize and GetInternetTime both start the RequestTime coroutine, which ends
 * either in Synchronise, where the base moment, the device's lead and the stopwatch are set
 * together, or in FailRequest. Update then rebuilds internetTime from that base, and the display
 * texts read the result.
 */
#include "economy/TimeManager.h"

#include "Clock.h"
#include "HttpDate.h"
#include "Log.h"
#include "Network.h"
#include "economy/PrefsStore.h"
#include "toolkit/DLog.h"

namespace ec {

namespace {
// A function-local static is built on first use, so the override can be set before any TimeManager
// exists.
std::optional<std::string>& UrlOverride() {
    static std::optional<std::string> url;
    return url;
}
} // namespace

std::string TimeManager::TimeServerUrl() {
    const auto& url = UrlOverride();
    // An override holding an empty string counts as not set.
    return url && !url->empty() ? *url : Network::DefaultTimeServerUrl();
}

void TimeManager::SetTimeServerUrl(std::optional<std::string> url) {
    UrlOverride() = std::move(url);
}

void TimeManager::Initialize() {
    isInternetTimeExist = false;
    SetEnabled(true);
    StartCoroutine(RequestTime({}, {}));
}

void TimeManager::GetInternetTime(Callback success, Callback fail) {
    StartCoroutine(RequestTime(std::move(success), std::move(fail)));
}

// The callbacks are taken by value so that the coroutine's frame owns them across the wait;
// references would dangle once GetInternetTime had returned.
Routine TimeManager::RequestTime(Callback success, Callback fail) {
    std::string url = TimeServerUrl();
    WebRequest request = WebRequest::Get(url, requestTimeoutSeconds);
    co_await WaitUntil([&request] { return request.IsDone(); });

    if (request.IsNetworkError()) {
        if (isDebug)
            DLog::D<TimeManager>("NETWORK ERROR");
        Log::Errorf("TimeManager: no network time: the request to {} failed ({}: {})", url,
                    WebErrorName(request.Error()), request.ErrorText());
        FailRequest(fail);
        co_return;
    }
    std::string header = request.GetResponseHeader("date");
    // A missing header and an unparsable one both leave serverTime empty and share the failure
    // path below.
    std::optional<DateTime> serverTime = header.empty() ? std::nullopt : ParseHttpDate(header);
    if (!serverTime) {
        Log::Errorf("TimeManager: no network time: the response of {} has no usable \"date\" header (\"{}\")",
                    url, header);
        FailRequest(fail);
        co_return;
    }
    // Comes before the callback, so that success already sees the new internetTime.
    Synchronise(*serverTime);
    if (success)
        success();
}

void TimeManager::FailRequest(const Callback& fail) {
    // A later request that fails keeps a time already synchronised; before that there is none.
    if (!isInternetTimeExist)
        internetTime.reset();
    if (fail)
        fail();
}

void TimeManager::Synchronise(DateTime serverTime) {
    internetTime = serverTime.ToUtc();
    syncedTime = internetTime;
    if (isDebug)
        DLog::D<TimeManager>("Global UTC time: " + internetTime->ToString());
    isInternetTimeExist = true;
    // Positive when the device clock runs ahead. Rebuilding the span from its components drops the
    // milliseconds: a lead of 01:02:03.456 is kept as 01:02:03.
    TimeSpan lead = Clock::UtcNow() - *internetTime;
    currentTimeDif = TimeSpan(lead.Days(), lead.Hours(), lead.Minutes(), lead.Seconds());
    // Restarted at each synchronisation because Update adds the elapsed time to syncedTime; a
    // stopwatch still running from an earlier one would count that stretch twice.
    sw = Stopwatch::StartNew();
}

void TimeManager::Update() {
    // Measured from the synchronisation as a whole, so no fraction of a millisecond is lost frame by frame.
    if (isInternetTimeExist && syncedTime)
        internetTime = syncedTime->AddMilliseconds(sw.ElapsedMilliseconds());
}

void TimeManager::OnApplicationPause(bool paused) {
    // Refreshed on resuming, so IsReachableCache does not go on giving the answer from before the
    // pause.
    if (!paused)
        UpdateState();
}

bool TimeManager::IsReachable() {
    UpdateState();
    return isHaveInternet;
}

void TimeManager::UpdateState() {
    isHaveInternet = Network::IsReachable();
}

// ---- display texts --------------------------------------------------------------------------------------

std::string TimeManager::CurrentTime() const {
    return Clock::UtcNow().ToString();
}

std::string TimeManager::CurrentInternetTime() const {
    return internetTime ? internetTime->ToUtc().ToString() : std::string();
}

std::string TimeManager::MomentTextOf(std::string_view key) const {
    if (!internetTime && PrefsStore::HasKey(key))
        return {};
    return DTOLoad(key).ToUtc().ToString();
}

std::string TimeManager::FreeSpinTime() const {
    return MomentTextOf(freeSpinKey);
}

std::string TimeManager::Hours24UTC() const {
    return MomentTextOf(hours24Key);
}

} // namespace ec
