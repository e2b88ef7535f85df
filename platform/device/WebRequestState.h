#pragma once
// What the web worker and a WebRequest handle share about one transfer. The worker writes the result
// fields and then sets `done` with release order; the handle reads them only after seeing `done`, so
// the fields need no lock. `cancelled` travels the other way. Internal to the device module.

#include "WebRequest.h"

#include <atomic>
#include <string>

namespace ec {

struct WebRequestState {
    std::string url;
    double timeoutSeconds = WebRequest::defaultTimeoutSeconds;

    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};

    WebError error = WebError::None;
    std::string errorText;
    long responseCode = 0;
    WebHeaders headers;
    std::string body;
};

} // namespace ec
