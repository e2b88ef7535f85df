#include "EconomyTest.h"

#include "economy/CacheUtil.h"
#include "economy/TimeManager.h"

#include <chrono>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ec::test {

EconomyTest::EconomyTest() : storePath(folder / "store.db") {
    KeyValueStore::OpenShared(storePath);
    CacheUtil::ForgetAll();
    Clock::SetFake(StartMoment());
    Clock::SetSteady(0);
    TimeManager::SetTimeServerUrl(ClosedLoopbackUrl());
}

EconomyTest::~EconomyTest() {
    engine->NewScene("Teardown");
    TimeManager::SetTimeServerUrl(std::nullopt);
    CacheUtil::ForgetAll();
    KeyValueStore::CloseShared();
    Clock::UseSystem();
}

void EconomyTest::Relaunch() {
    engine->NewScene("Relaunch");
    KeyValueStore::CloseShared();
    CacheUtil::ForgetAll();
    KeyValueStore::OpenShared(storePath);
}

bool EconomyTest::RunFramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

std::string ClosedLoopbackUrl() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        throw std::runtime_error("cannot open a socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw std::runtime_error("cannot bind a loopback socket");
    }
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

} // namespace ec::test
