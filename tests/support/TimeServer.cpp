/*
 * Runs an HTTP server on its own thread for tests and builds loopback URLs. The constructor binds
 * a port, starts the thread and waits until the server runs; the destructor stops it and joins.
 * The handler and the test thread share the atomic request count.
 */
#include "TimeServer.h"

#include "Clock.h"
#include "HttpDate.h"

#include <arpa/inet.h>
#include <chrono>
#include <httplib.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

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
    // Returning earlier would let a test send a request, or the destructor call stop(), before the
    // server is listening.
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

std::string ClosedLoopbackUrl() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("cannot open a socket");
    // The zeroed sin_port asks the kernel for a free port, which getsockname then writes back into
    // address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("cannot bind a loopback socket");
    }
    // listen() is not called on this socket, and closing it releases the port before the URL is
    // returned.
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

std::string TimeServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/time";
}

} // namespace ec::test
