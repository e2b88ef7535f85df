/*
 * Binds the port in the constructor, serves from a second thread and joins it in the destructor,
 * so a constructed object already answers and Url() is valid at once.
 */
#include "LoopbackTimeServer.h"

#include "Clock.h"
#include "HttpDate.h"

#include <chrono>
#include <httplib.h>
#include <stdexcept>

namespace ec::test {

LoopbackTimeServer::LoopbackTimeServer() : server(std::make_unique<httplib::Server>()) {
    server->Get(".*", [this](const httplib::Request&, httplib::Response& response) {
        // Runs off the test's thread while Requests() may read the count, hence the atomic.
        ++requests;
        response.set_header("Date", FormatHttpDate(Clock::UtcNow()));
        response.set_content("ok", "text/plain");
    });
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0)
        throw std::runtime_error("the time server cannot bind a loopback port");
    thread = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackTimeServer::~LoopbackTimeServer() {
    // Makes listen_after_bind() return; without it the join would never end.
    server->stop();
    thread.join();
}

std::string LoopbackTimeServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/time";
}

} // namespace ec::test
