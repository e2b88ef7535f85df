#pragma once
// A loopback web server for the network-time tests: answers every GET with a fixed "date" header (none when
// the text is empty) on a free 127.0.0.1 port, on its own thread, until the test ends.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace ec::test {

class TimeServer {
public:
    explicit TimeServer(std::string date);
    ~TimeServer();
    TimeServer(const TimeServer&) = delete;
    TimeServer& operator=(const TimeServer&) = delete;

    std::string Url() const;
    int Requests() const { return requests.load(); }

private:
    std::unique_ptr<httplib::Server> server;
    std::string date;
    int port = 0;
    std::atomic<int> requests{0};
    std::thread thread;
};

} // namespace ec::test
