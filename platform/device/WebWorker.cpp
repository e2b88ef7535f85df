/*
 * Requests wait in `incoming`; one thread takes them, turns each into a Transfer on the libcurl
 * multi handle and drives the transfers in a loop. The callbacks gather headers and body in the
 * Transfer, and Finish or FinishUnstarted publishes the outcome by setting `done` last. `active`
 * belongs to the thread alone until it is joined, while `incoming` and `quit` are shared and need
 * the lock. A request ends through one of the two finish methods whether it completes, fails, is
 * cancelled or is cut off by shutdown.
 */
#include "WebWorker.h"

#include "WebRequestState.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <curl/curl.h>
#include <fmt/format.h>
#include <mutex>
#include <thread>
#include <vector>

namespace ec {

namespace {
// A time-server page is tens of kilobytes; anything past this is not what the game asked for.
constexpr size_t maxBodyBytes = 16u << 20;
// libcurl's own limit for one header line (CURL_MAX_HTTP_HEADER), applied here to all the headers: past it
// libcurl stops with a bare "Out of memory", which would hide what happened.
constexpr size_t maxHeaderBytes = 100u << 10;

// One transfer in flight. libcurl keeps raw pointers to this object and to errorBuffer, so it must
// not move or die before `easy` is cleaned up; `active` therefore holds it by unique_ptr, and a
// growing vector moves just the pointer.
struct Transfer {
    std::shared_ptr<WebRequestState> state;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    WebHeaders headers;
    std::string body;
    // Adds up over all responses of the transfer: a new status line clears `headers` but not this
    // count.
    size_t headerBytes = 0;
    bool headersDone = false;
    bool bodyTooLarge = false;
    bool headersTooLarge = false;
};

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// libcurl calls this with one whole header line at a time, not null-terminated. A return other
// than the byte count handed in makes it give up the transfer, so the accepting paths return size
// * count.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    transfer->headerBytes += line.size();
    if (transfer->headerBytes > maxHeaderBytes) {
        transfer->headersTooLarge = true;
        return 0; // makes libcurl stop with CURLE_WRITE_ERROR
    }
    // Each response (an interim 100 Continue, say) starts with its status line; keep the last one's headers.
    if (line.starts_with("HTTP/")) {
        transfer->headers.clear();
        transfer->headersDone = false;
        return size * count;
    }
    if (TrimSpace(line).empty())
        transfer->headersDone = true;
    // Splits at the first colon, so a value such as "12:30:00" keeps its own colons. A line
    // without a name before the colon is passed over, and a repeated name is appended as another
    // entry.
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
        transfer->headers.emplace_back(std::string(TrimSpace(line.substr(0, colon))),
                                       std::string(TrimSpace(line.substr(colon + 1))));
    return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (transfer->body.size() + bytes > maxBodyBytes) {
        transfer->bodyTooLarge = true;
        return 0; // makes libcurl stop with CURLE_WRITE_ERROR
    }
    transfer->body.append(data, bytes);
    return bytes;
}

WebError Classify(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return WebError::None;
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return WebError::Connection;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return WebError::Dns;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_USE_SSL_FAILED:
        return WebError::Tls;
    case CURLE_OPERATION_TIMEDOUT:
        return WebError::Timeout;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return WebError::Refused;
    default:
        return WebError::Other;
    }
}

class Worker {
public:
    // The thread starts in the body, not in the initialiser list: by then the mutex, the lists and
    // `multi` exist, though some are declared after `thread`.
    Worker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        thread = std::thread([this] { Run(); });
    }

    // Stops the thread first and tidies up after the join, when it no longer touches `active`.
    // Both lists are then finished as Aborted so that a handle waiting on `done` gets an answer,
    // and the easy handles are gone before curl_multi_cleanup.
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            quit = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        for (auto& transfer : active)
            Finish(*transfer, WebError::Aborted, "the process is quitting");
        for (auto& state : incoming)
            FinishUnstarted(*state, WebError::Aborted, "the process is quitting");
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }

    // The lock is let go before the wakeup, so the thread does not wake into a held mutex. A
    // wakeup sent while the thread is not in curl_multi_poll makes the next poll return at once,
    // so a new request does not wait out the sleep.
    void Submit(std::shared_ptr<WebRequestState> state) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(state));
        }
        curl_multi_wakeup(multi);
    }

    void Wake() { curl_multi_wakeup(multi); }

private:
    // One pass takes new requests, drops cancelled ones, moves the transfers along, reports the
    // finished ones and sleeps. `quit` is looked at once a pass, and open transfers are left for
    // the destructor to finish.
    void Run() {
        for (;;) {
            std::vector<std::shared_ptr<WebRequestState>> arrived;
            {
                std::lock_guard lock(mutex);
                if (quit)
                    return;
                arrived.swap(incoming);
            }
            for (auto& state : arrived)
                Start(std::move(state));
            // Before curl_multi_perform, so a cancelled transfer does no more work and ends as
            // Aborted even if its last bytes were ready.
            DropCancelled();

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                auto it = std::find_if(active.begin(), active.end(), [&](const auto& transfer) {
                    return transfer->easy == message->easy_handle;
                });
                if (it == active.end())
                    continue;
                // Copied out now: Finish removes the easy handle, and libcurl's message is no
                // longer valid after that.
                CURLcode code = message->data.result;
                std::unique_ptr<Transfer> transfer = std::move(*it);
                active.erase(it);
                // The size limits are tested first because the callbacks can only signal a stop as
                // CURLE_WRITE_ERROR, which Classify would turn into Other without the reason.
                if (code == CURLE_WRITE_ERROR && transfer->bodyTooLarge)
                    Finish(*transfer, WebError::Other,
                           fmt::format("the response is larger than {} bytes", maxBodyBytes));
                else if (transfer->headersTooLarge ||
                         (code == CURLE_OUT_OF_MEMORY && !transfer->headersDone && !transfer->errorBuffer[0]))
                    // The second: one header line past libcurl's limit, which it reports as out of memory.
                    Finish(*transfer, WebError::Other,
                           fmt::format("the response headers are larger than {} bytes", maxHeaderBytes));
                else
                    Finish(*transfer, Classify(code),
                           transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code));
            }
            // Sleeps until a socket is ready, a libcurl timer is due, or Submit/Wake/quit calls wakeup.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    // Takes a request from queued to active. An early return finishes the state on the spot, since
    // nothing later would look at it and its handle would wait for ever.
    void Start(std::shared_ptr<WebRequestState> state) {
        if (state->cancelled.load()) {
            FinishUnstarted(*state, WebError::Aborted, "the request was aborted");
            return;
        }
        auto transfer = std::make_unique<Transfer>();
        transfer->state = std::move(state);
        CURL* easy = curl_easy_init();
        if (!easy) {
            FinishUnstarted(*transfer->state, WebError::Other, "libcurl could not create a transfer");
            return;
        }
        transfer->easy = easy;
        // Seconds to whole milliseconds, rounded: 2.5 becomes 2500. The same figure bounds the
        // connect phase and the whole transfer.
        long timeoutMs = static_cast<long>(std::lround(transfer->state->timeoutSeconds * 1000.0));
        curl_easy_setopt(easy, CURLOPT_URL, transfer->state->url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        // The game asks once per launch; a connection kept for reuse would only hold the server's socket.
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Edgecart");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
#if LIBCURL_VERSION_NUM >= 0x075700
        // Lets cleanup leave a DNS lookup thread behind instead of waiting for it.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            transfer->easy = nullptr;
            FinishUnstarted(*transfer->state, WebError::Other, "libcurl refused the transfer");
            return;
        }
        active.push_back(std::move(transfer));
    }

    void DropCancelled() {
        for (auto it = active.begin(); it != active.end();) {
            if ((*it)->state->cancelled.load()) {
                Finish(**it, WebError::Aborted, "the request was aborted");
                it = active.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The order matters: the response code is asked for while the easy handle lives, the handle
    // leaves the multi handle before cleanup, and `done` is stored after the other fields. Headers
    // and body received before a failure are handed over too. `text` may point into
    // transfer.errorBuffer, so the Transfer must outlive the call.
    void Finish(Transfer& transfer, WebError error, std::string_view text) {
        WebRequestState& state = *transfer.state;
        if (transfer.easy) {
            long code = 0;
            curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &code);
            state.responseCode = code;
            curl_multi_remove_handle(multi, transfer.easy);
            curl_easy_cleanup(transfer.easy);
            transfer.easy = nullptr;
        }
        state.error = error;
        if (error != WebError::None)
            state.errorText = text;
        state.headers = std::move(transfer.headers);
        state.body = std::move(transfer.body);
        state.done.store(true, std::memory_order_release);
    }

    // For a request that never reached the multi handle: there is no response, so headers, body
    // and code keep their defaults.
    static void FinishUnstarted(WebRequestState& state, WebError error, std::string_view text) {
        state.error = error;
        state.errorText = text;
        state.done.store(true, std::memory_order_release);
    }

    CURLM* multi = nullptr;
    std::thread thread;
    std::mutex mutex;
    bool quit = false;
    std::vector<std::shared_ptr<WebRequestState>> incoming;
    std::vector<std::unique_ptr<Transfer>> active;
};

// Lets Wake reach a running worker without creating one: it stays null until the first Submit.
std::atomic<Worker*> liveWorker{nullptr};

// Clears liveWorker before the worker itself goes, so late Wake calls at exit do nothing.
struct WorkerHolder {
    Worker worker;
    WorkerHolder() { liveWorker.store(&worker); }
    ~WorkerHolder() { liveWorker.store(nullptr); }
};

Worker& Instance() {
    static WorkerHolder holder;
    return holder.worker;
}
} // namespace

void WebWorker::Submit(std::shared_ptr<WebRequestState> request) {
    Instance().Submit(std::move(request));
}

void WebWorker::Wake() {
    if (Worker* worker = liveWorker.load())
        worker->Wake();
}

} // namespace ec
