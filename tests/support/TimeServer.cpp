#include "TimeServer.h"

#include "Clock.h"
#include "HttpDate.h"

#include <chrono>
#include <httplib.h>
#include <stdexcept>

namespace ec::test {

TimeServer::TimeServer(std::string fixed)
    : TimeServer(std::function<std::string()>([fixed] { return fixed; })) {}

TimeServer::TimeServer(std::function<std::string()> dateHeader)
    : server(std::make_unique<httplib::Server>()), date(std::move(dateHeader)) {
    server->Get(".*", [this](const httplib::Request&, httplib::Response& response) {
        ++requests;
        if (std::string text = date(); !text.empty())
            response.set_header("Date", text);
        response.set_content("ok", "text/plain");
    });
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0)
        throw std::runtime_error("the time server cannot bind a loopback port");
    thread = std::thread([this] { server->listen_after_bind(); });
    while (!server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::function<std::string()> TimeServer::FollowingClock() {
    return [] {
        return FormatHttpDate(Clock::UtcNow());
    };
}

TimeServer::~TimeServer() {
    server->stop();
    thread.join();
}

std::string TimeServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/time";
}

} // namespace ec::test
