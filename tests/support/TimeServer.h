#pragma once
// A loopback web server for the network-time tests: answers every GET on a free 127.0.0.1 port, on its own
// thread until the test ends, with a "date" header: a fixed text (none when the text is empty), or with
// FollowingClock() the device clock's current time (Clock::UtcNow, which tests freeze and move), so the
// network time a launch receives agrees with the faked device clock.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace ec::test {

class TimeServer {
public:
    // Serves this "date" header text; an empty text sends no header.
    explicit TimeServer(std::string date);
    // The header text comes from `date` at each request.
    explicit TimeServer(std::function<std::string()> date);
    // Serves the device clock's current time.
    static std::function<std::string()> FollowingClock();
    ~TimeServer();
    TimeServer(const TimeServer&) = delete;
    TimeServer& operator=(const TimeServer&) = delete;

    std::string Url() const;
    int Requests() const { return requests.load(); }

private:
    std::unique_ptr<httplib::Server> server;
    std::function<std::string()> date;
    int port = 0;
    std::atomic<int> requests{0};
    std::thread thread;
};

// An http URL on the loopback interface where nothing listens: connecting is refused at once.
std::string ClosedLoopbackUrl();

} // namespace ec::test
