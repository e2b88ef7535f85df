#pragma once
// A loopback web server for the bonus tests: answers every GET on a free 127.0.0.1 port with a "date"
// header carrying the device clock's current time (Clock::UtcNow, which the tests freeze and move), so the
// network time a launch receives always agrees with the faked device clock. Runs on its own thread until the
// test ends.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace ec::test {

class LoopbackTimeServer {
public:
    LoopbackTimeServer();
    ~LoopbackTimeServer();
    LoopbackTimeServer(const LoopbackTimeServer&) = delete;
    LoopbackTimeServer& operator=(const LoopbackTimeServer&) = delete;

    std::string Url() const;
    int Requests() const { return requests.load(); }

private:
    std::unique_ptr<httplib::Server> server;
    int port = 0;
    std::atomic<int> requests{0};
    std::thread thread;
};

} // namespace ec::test
