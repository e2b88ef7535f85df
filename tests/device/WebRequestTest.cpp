/*
 * Drives WebRequest over real loopback sockets and checks how Network judges interfaces,
 * reachability and the time server address. A request test starts LoopbackServer for answers or
 * SilentServer for a connection that stays quiet, calls WebRequest::Get, and polls with WaitDone
 * before it reads the result, since reading earlier throws. One test runs this same program again
 * as a child process to see it exit with a transfer open; the child's part is played by quitHelper
 * during static initialisation, before gtest runs.
 */
#include "WebRequest.h"

#include "Network.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ec {
namespace {

using namespace std::chrono_literals;

// Polls like a routine waiting frame by frame, with a generous limit so a hang fails instead of blocking.
bool WaitDone(const WebRequest& request, std::chrono::seconds limit = 20s) {
    // The steady clock keeps the limit true even if the system's wall clock is changed during a
    // test.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!request.IsDone()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// A cpp-httplib server on a free loopback port, run on its own thread for the test's lifetime.
class LoopbackServer {
public:
    // The order matters: routes are registered before the thread serves them, and binding comes
    // first so that Url() knows the port. The wait for is_running() keeps a very short test from
    // calling stop() before the accept loop has begun, which could leave join() waiting.
    LoopbackServer() {
        server.Get("/time", [](const httplib::Request&, httplib::Response& response) {
            // The odd capitals differ from both spellings the test looks up, so a case-sensitive
            // match would find nothing.
            response.set_header("DaTe", "Tue, 22 Dec 2026 10:00:00 GMT");
            // set_header adds instead of replacing, so the response carries this name twice and
            // the reader has to settle on one value.
            response.set_header("X-Repeated", "first");
            response.set_header("X-Repeated", "second");
            response.set_content("hello", "text/plain");
        });
        server.Get("/huge-header", [](const httplib::Request&, httplib::Response& response) {
            // One header of 1,048,576 bytes, about ten times the limit the client reports.
            response.set_header("X-Huge", std::string(1u << 20, 'a'));
            response.set_content("hello", "text/plain");
        });
        server.Get("/many-headers", [](const httplib::Request&, httplib::Response& response) {
            // Here each header is small and it is the sum that is too large: 20000 values of 100
            // bytes make 2,000,000 bytes before names are counted.
            for (int i = 0; i < 20000; ++i)
                response.set_header("X-Header-" + std::to_string(i), std::string(100, 'b'));
            response.set_content("hello", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(1ms);
    }
    // stop() makes listen_after_bind() return, which lets join() finish; destroying a thread that
    // is still joinable would terminate the program.
    ~LoopbackServer() {
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// A socket that listens but never accepts: connections complete in the backlog and then hear nothing.
class SilentServer {
public:
    // The zeroed address leaves the port at 0, which asks the system for a free one; getsockname
    // then writes the chosen number back, in network byte order.
    SilentServer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd, 16);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(fd); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    int Port() const { return port; }

private:
    int fd = -1;
    int port = 0;
};

// A loopback port with nothing listening: bound once to learn a free number, then closed.
int ClosedPort() {
    // The number has to be read before close(), because getsockname needs the open descriptor.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// A missing header reads as an empty string, so HasResponseHeader is the way to tell missing from
// empty. Where a name is repeated, the last value wins.
TEST(WebRequestTest, ReadsResponseHeadersByNameWithoutRegardToCase) {
    LoopbackServer server;
    WebRequest request = WebRequest::Get(server.Url("/time"));
    ASSERT_TRUE(WaitDone(request));
    EXPECT_FALSE(request.IsNetworkError()) << request.ErrorText();
    EXPECT_EQ(request.Error(), WebError::None);
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(request.GetResponseHeader("date"), "Tue, 22 Dec 2026 10:00:00 GMT");
    EXPECT_EQ(request.GetResponseHeader("DATE"), "Tue, 22 Dec 2026 10:00:00 GMT");
    EXPECT_TRUE(request.HasResponseHeader("date"));
    EXPECT_EQ(request.GetResponseHeader("x-repeated"), "second");
    EXPECT_FALSE(request.HasResponseHeader("x-missing"));
    EXPECT_EQ(request.GetResponseHeader("x-missing"), "");
    EXPECT_EQ(request.Body(), "hello");
}

// No route matches /missing, so the server itself answers 404. A reply did arrive, hence no
// network error.
TEST(WebRequestTest, AnHttpErrorStatusIsAResponseNotANetworkError) {
    LoopbackServer server;
    WebRequest request = WebRequest::Get(server.Url("/missing"));
    ASSERT_TRUE(WaitDone(request));
    EXPECT_FALSE(request.IsNetworkError());
    EXPECT_EQ(request.ResponseCode(), 404);
}

TEST(WebRequestTest, NetworkFailuresAreReportedWithTheirKind) {
    SilentServer silent;
    struct Case {
        std::string url;
        double timeout;
        WebError expected;
    };
    // The first two rows fail at different stages: a closed port turns the connection away at
    // once, while the silent server lets it complete and then the 0.5 s run out. The last three
    // are refused for what the URL is, two for a scheme other than HTTP and one for not being a
    // URL.
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 5.0, WebError::Connection},
        {silent.Url(), 0.5, WebError::Timeout},
        {"file:///etc/passwd", 5.0, WebError::Refused},
        {"ftp://127.0.0.1/", 5.0, WebError::Refused},
        {"not a url at all", 5.0, WebError::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto started = std::chrono::steady_clock::now();
        WebRequest request = WebRequest::Get(c.url, c.timeout);
        // An ASSERT leaves the whole test, so a case that hangs also skips the cases after it.
        ASSERT_TRUE(WaitDone(request));
        EXPECT_TRUE(request.IsNetworkError());
        EXPECT_EQ(request.Error(), c.expected)
            << WebErrorName(request.Error()) << ": " << request.ErrorText();
        EXPECT_FALSE(request.ErrorText().empty());
        EXPECT_EQ(request.ResponseCode(), 0);
        // The bound of 400 ms sits 100 ms under the 0.5 s timeout to allow for timer slack, yet
        // far above an immediate failure.
        if (c.expected == WebError::Timeout) {
            // It waited for its timeout rather than failing at once.
            EXPECT_GE(std::chrono::steady_clock::now() - started, 400ms);
        }
    }
}

TEST(WebRequestTest, OversizedResponseHeadersAreReportedAsSuch) {
    LoopbackServer server;
    for (const char* path : {"/huge-header", "/many-headers"}) {
        SCOPED_TRACE(path);
        WebRequest request = WebRequest::Get(server.Url(path));
        ASSERT_TRUE(WaitDone(request));
        EXPECT_TRUE(request.IsNetworkError());
        // Both routes must end in the same text, whether a single header or the total breaks the
        // limit of 100 × 1024 bytes.
        EXPECT_EQ(request.ErrorText(), "the response headers are larger than 102400 bytes");
    }
}

TEST(WebRequestTest, ResultsCannotBeReadBeforeTheRequestIsDone) {
    SilentServer silent;
    // The silent server and the long timeout keep this request pending, so the checks below cannot
    // race with its completion.
    WebRequest request = WebRequest::Get(silent.Url(), 30.0);
    EXPECT_FALSE(request.IsDone());
    EXPECT_THROW(request.ResponseCode(), std::logic_error);
    EXPECT_THROW(request.GetResponseHeader("date"), std::logic_error);
    // A default-constructed request is not valid and never becomes done by itself, so passing it
    // to WaitDone would use up the full limit.
    WebRequest empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.IsDone());
    EXPECT_THROW(empty.IsNetworkError(), std::logic_error);
}

TEST(WebRequestTest, AbortEndsAPendingRequestAsAborted) {
    SilentServer silent;
    // The 60 s timeout is longer than the 20 s WaitDone allows, so a pass means Abort ended the
    // request and not the timeout.
    WebRequest request = WebRequest::Get(silent.Url(), 60.0);
    request.Abort();
    ASSERT_TRUE(WaitDone(request));
    EXPECT_TRUE(request.IsNetworkError());
    EXPECT_EQ(request.Error(), WebError::Aborted);
}

TEST(WebRequestTest, DestroyingPendingRequestsIsSafeAndLaterRequestsWork) {
    SilentServer silent;
    LoopbackServer server;
    for (int i = 0; i < 20; ++i) {
        WebRequest pending = WebRequest::Get(silent.Url(), 60.0);
        // Each pending request is destroyed at the end of its pass. The even passes wait 1 ms
        // first, so the destructor meets requests at different stages of starting.
        if (i % 2 == 0)
            std::this_thread::sleep_for(1ms);
    }
    WebRequest moved = WebRequest::Get(silent.Url(), 60.0);
    // Move assignment drops a request that is still pending. The 200 below shows that the object
    // now follows the new transfer and that the twenty dropped ones did not block it.
    moved = WebRequest::Get(server.Url("/time"));
    ASSERT_TRUE(WaitDone(moved));
    EXPECT_EQ(moved.ResponseCode(), 200);
}

TEST(WebRequestTest, ManyRequestsAtOnceAllComplete) {
    LoopbackServer server;
    std::vector<WebRequest> requests;
    for (int i = 0; i < 8; ++i)
        requests.push_back(WebRequest::Get(server.Url("/time")));
    // All eight were started before the first wait, so they can overlap. The limit in WaitDone
    // applies to each request separately.
    for (const WebRequest& request : requests) {
        ASSERT_TRUE(WaitDone(request));
        EXPECT_EQ(request.GetResponseHeader("date"), "Tue, 22 Dec 2026 10:00:00 GMT");
    }
}

// When the next test starts this program again with EDGECART_TEST_QUIT_WITH_REQUEST set, it leaves a
// transfer in flight and quits through exit() before the tests begin, so the web worker is torn down by
// the static destructors with the transfer still active.
[[maybe_unused]] const bool quitHelper = [] {
    const char* port = std::getenv("EDGECART_TEST_QUIT_WITH_REQUEST");
    if (!port)
        return false;
    WebRequest request = WebRequest::Get(std::string("http://127.0.0.1:") + port + "/", 300.0);
    std::this_thread::sleep_for(200ms);
    // std::exit does not unwind the stack, so the destructor of the local request does not run and
    // the transfer stays open while static destructors do their work. Status 3 tells the parent
    // that the request had already ended and nothing was in flight.
    std::exit(request.IsDone() ? 3 : 0);
}();

TEST(WebRequestTest, TheProcessQuitsWhileARequestIsInFlight) {
    SilentServer silent;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child, so the parent's environment is unchanged. /proc/self/exe then starts
        // this same binary, whose quitHelper finds the variable.
        setenv("EDGECART_TEST_QUIT_WITH_REQUEST", std::to_string(silent.Port()).c_str(), 1);
        execl("/proc/self/exe", "device_tests", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and static destructors
        // copied from the parent.
        _exit(127);
    }
    // The request's own timeout is 300 s; a child still alive long before that is stuck on it.
    auto deadline = std::chrono::steady_clock::now() + 30s;
    int status = 0;
    pid_t done = 0;
    // With WNOHANG, waitpid returns 0 while the child runs, its pid once it has ended, and -1 on
    // failure, so a value other than 0 ends the loop.
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    if (done == 0) {
        kill(child, SIGKILL);
        // Collects the killed child, which would otherwise remain as a zombie.
        waitpid(child, &status, 0);
        FAIL() << "the process did not quit while a request was in flight";
    }
    // A child ended by a signal, such as a crash during static destruction, stops here. After
    // that, status 0 means it quit with the request pending, against 3 for a finished request and
    // 127 for a failed execl.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(NetworkTest, ReachabilityCountsRunningNonLoopbackInterfacesWithARoutableAddress) {
    sockaddr_in ipv4{};
    ipv4.sin_family = AF_INET;
    sockaddr_in6 linkLocal{};
    linkLocal.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "fe80::1", &linkLocal.sin6_addr);
    sockaddr_in6 global{};
    global.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "2001:db8::1", &global.sin6_addr);
    // The item keeps pointers to the name and address, so the sockaddr objects above must outlive
    // the cases.
    auto entry = [](const char* name, unsigned flags, void* address) {
        ifaddrs item{};
        item.ifa_name = const_cast<char*>(name);
        item.ifa_flags = flags;
        item.ifa_addr = static_cast<sockaddr*>(address);
        return item;
    };
    const unsigned upRunning = IFF_UP | IFF_RUNNING;
    struct Case {
        const char* name;
        ifaddrs item;
        bool expected;
    };
    // Each refused row lacks one requirement. "down" has IFF_UP without IFF_RUNNING, and the
    // link-local row has an fe80 address, which is not routed beyond its own link.
    Case cases[] = {
        {"loopback", entry("lo", upRunning | IFF_LOOPBACK, &ipv4), false},
        {"down", entry("eth0", IFF_UP, &ipv4), false},
        {"no address", entry("eth0", upRunning, nullptr), false},
        {"ipv6 link-local only", entry("eth0", upRunning, &linkLocal), false},
        {"ipv4", entry("eth0", upRunning, &ipv4), true},
        {"ipv6 global", entry("wlan0", upRunning, &global), true},
    };
    for (Case& c : cases) {
        c.item.ifa_next = nullptr;
        EXPECT_EQ(Network::HasUsableInterface(&c.item), c.expected) << c.name;
    }
    EXPECT_FALSE(Network::HasUsableInterface(nullptr));
    // In a list, one usable interface is enough.
    cases[0].item.ifa_next = &cases[4].item;
    // The unusable loopback entry comes first and links to the "ipv4" row at index 4, so the
    // search has to go on past a failing entry.
    EXPECT_TRUE(Network::HasUsableInterface(&cases[0].item));
}

TEST(NetworkTest, ReachabilityCanBePinned) {
    Network::SetReachableOverride(false);
    EXPECT_FALSE(Network::IsReachable());
    Network::SetReachableOverride(true);
    EXPECT_TRUE(Network::IsReachable());
    // Clearing the override keeps the pinned answer from leaking into later tests.
    Network::SetReachableOverride(std::nullopt);
    Network::IsReachable(); // whatever this machine has; it must simply answer
}

TEST(NetworkTest, TimeServerUrlComesFromTheEnvironmentOrDefaultsToHttps) {
    const char* old = std::getenv("EDGECART_TIME_SERVER");
    // The value is copied because a later setenv or unsetenv may invalidate the pointer from
    // getenv. From here on, old only tells whether the variable was set at all.
    std::string saved = old ? old : "";
    unsetenv("EDGECART_TIME_SERVER");
    EXPECT_EQ(Network::DefaultTimeServerUrl(), "https://www.google.com");
    // A variable that is set but empty counts as not set.
    setenv("EDGECART_TIME_SERVER", "", 1);
    EXPECT_EQ(Network::DefaultTimeServerUrl(), "https://www.google.com");
    setenv("EDGECART_TIME_SERVER", "http://127.0.0.1:8080/", 1);
    EXPECT_EQ(Network::DefaultTimeServerUrl(), "http://127.0.0.1:8080/");
    if (old)
        setenv("EDGECART_TIME_SERVER", saved.c_str(), 1);
    else
        unsetenv("EDGECART_TIME_SERVER");
}

} // namespace
} // namespace ec
