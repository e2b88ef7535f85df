#pragma once
// An asynchronous HTTP(S) GET. WebRequest::Get hands the transfer to the web worker (one libcurl thread
// for the process) and returns at once; the caller polls IsDone() from the main thread, typically
// `co_await WaitUntil([&] { return request.IsDone(); })`, and reads the results only after that.
// Reading a result before it is done throws std::logic_error.
//
// Outcomes: a transfer that got a response has IsNetworkError() false and the status code, the response
// headers (looked up by name without regard to case) and the body, whatever the status (a 404 is a
// response). No connection, DNS failure, TLS failure, timeout, refused scheme or abort set
// IsNetworkError(), with Error() telling which and ErrorText() saying why. Redirects are not followed:
// a 3xx is the response. Only http and https URLs are accepted; TLS certificates are verified.
//
// Destroying a pending request aborts its transfer without waiting for it; the process can quit while
// transfers are in flight (the worker drops them at exit).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ec {

enum class WebError {
    None,
    Connection, // refused, unreachable, reset, nothing received
    Dns,        // host or proxy name not resolved
    Tls,        // handshake or certificate failure
    Timeout,    // the whole transfer took longer than its timeout
    Refused,    // malformed URL or a scheme other than http/https
    Aborted,    // Abort() or the process quitting
    Other,
};

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

struct WebRequestState;

class WebRequest {
public:
    static constexpr double defaultTimeoutSeconds = 10.0;

    // Starts the transfer on the worker; never blocks. A timeout of zero or less means the default.
    static WebRequest Get(std::string url, double timeoutSeconds = defaultTimeoutSeconds);

    WebRequest() = default; // an empty handle: IsValid() false, IsDone() false
    ~WebRequest();
    WebRequest(WebRequest&& other) noexcept = default;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsValid() const { return state != nullptr; }
    bool IsDone() const;
    // Stops a pending transfer; it then ends as a network error of kind Aborted.
    void Abort();

    const std::string& Url() const;
    double TimeoutSeconds() const;

    // Available once done.
    bool IsNetworkError() const;
    WebError Error() const;
    const std::string& ErrorText() const;
    long ResponseCode() const;
    const WebHeaders& ResponseHeaders() const;
    bool HasResponseHeader(std::string_view name) const;
    // The header's value (the last one when repeated), or an empty text when absent.
    std::string GetResponseHeader(std::string_view name) const;
    const std::string& Body() const;

private:
    const WebRequestState& Finished(const char* what) const;
    std::shared_ptr<WebRequestState> state;
};

const char* WebErrorName(WebError error);

} // namespace ec
