/*
 * The caller's side of an asynchronous GET. Get fills a shared WebRequestState and submits it to
 * WebWorker; afterwards this class watches the done flag and asks for a stop through the cancelled
 * flag. The result readers go through Finished(), which throws until done is set.
 */
#include "WebRequest.h"

#include "WebRequestState.h"
#include "WebWorker.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace ec {

namespace {
// Past a day a timeout is a mistake rather than a choice; it also keeps the milliseconds within a long.
constexpr double maxTimeoutSeconds = 24 * 60 * 60;

// Folds only ASCII letters, whatever the locale, so "Content-Type" matches "content-type".
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Url() returns a reference, so an empty handle needs a string that outlives the call.
const std::string emptyText;
} // namespace

WebRequest WebRequest::Get(std::string url, double timeoutSeconds) {
    WebRequest request;
    request.state = std::make_shared<WebRequestState>();
    request.state->url = std::move(url);
    // Written as a negation so that NaN also falls back to the default; a plain "<= 0" test would
    // let it through.
    if (!(timeoutSeconds > 0))
        timeoutSeconds = defaultTimeoutSeconds;
    request.state->timeoutSeconds = std::min(timeoutSeconds, maxTimeoutSeconds);
    // Submitted last, because the worker shares the state from here and needs the URL and timeout
    // in place.
    WebWorker::Submit(request.state);
    return request;
}

WebRequest::~WebRequest() {
    Abort();
}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        // Once the old state is replaced, this handle could no longer cancel its transfer.
        Abort();
        state = std::move(other.state);
    }
    return *this;
}

bool WebRequest::IsDone() const {
    // Acquire keeps the reads of the results that follow from moving ahead of this check.
    return state && state->done.load(std::memory_order_acquire);
}

void WebRequest::Abort() {
    if (state && !state->done.load(std::memory_order_acquire)) {
        // The flag is set before the wake-up, so that the worker can find it when it looks. This
        // only asks for a stop; results stay unreadable until done is set.
        state->cancelled.store(true);
        WebWorker::Wake();
    }
}

const std::string& WebRequest::Url() const {
    return state ? state->url : emptyText;
}
double WebRequest::TimeoutSeconds() const {
    return state ? state->timeoutSeconds : 0.0;
}

const WebRequestState& WebRequest::Finished(const char* what) const {
    // An empty handle is never done, so it throws here too and the state below is not null.
    if (!IsDone())
        throw std::logic_error(fmt::format("WebRequest::{} read before the request is done ({})", what,
                                           state ? state->url : std::string("empty request")));
    return *state;
}

bool WebRequest::IsNetworkError() const {
    return Finished("IsNetworkError").error != WebError::None;
}
WebError WebRequest::Error() const {
    return Finished("Error").error;
}
const std::string& WebRequest::ErrorText() const {
    return Finished("ErrorText").errorText;
}
long WebRequest::ResponseCode() const {
    return Finished("ResponseCode").responseCode;
}
const WebHeaders& WebRequest::ResponseHeaders() const {
    return Finished("ResponseHeaders").headers;
}
const std::string& WebRequest::Body() const {
    // The reference points into the request's state, so copy text that must outlive the request.
    return Finished("Body").body;
}

bool WebRequest::HasResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : Finished("HasResponseHeader").headers)
        if (SameNameIgnoringCase(key, name))
            return true;
    return false;
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    const WebHeaders& headers = Finished("GetResponseHeader").headers;
    // Searching from the back makes the last of repeated headers win. An absent header and an
    // empty one both give empty text; HasResponseHeader tells them apart.
    for (auto it = headers.rbegin(); it != headers.rend(); ++it)
        if (SameNameIgnoringCase(it->first, name))
            return it->second;
    return {};
}

const char* WebErrorName(WebError error) {
    switch (error) {
    case WebError::None:
        return "none";
    case WebError::Connection:
        return "connection";
    case WebError::Dns:
        return "dns";
    case WebError::Tls:
        return "tls";
    case WebError::Timeout:
        return "timeout";
    case WebError::Refused:
        return "refused";
    case WebError::Aborted:
        return "aborted";
    case WebError::Other:
        return "other";
    }
    // Reached only by a value outside the enumerators.
    return "other";
}

} // namespace ec
