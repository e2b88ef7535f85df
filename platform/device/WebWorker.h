#pragma once
// The one thread that runs every web transfer of the process through a libcurl multi handle. Requests
// arrive through Submit; a cancelled request or the worker's shutdown wakes the thread at once
// (curl_multi_wakeup), so neither waits for a transfer to time out. curl_global_init runs once, when the
// worker is first needed. Internal to the device module; game code uses WebRequest.

#include <memory>

namespace ec {

struct WebRequestState;

class WebWorker {
public:
    static void Submit(std::shared_ptr<WebRequestState> request);
    // Wakes the worker so it notices a request's `cancelled` flag; harmless after shutdown.
    static void Wake();
};

} // namespace ec
