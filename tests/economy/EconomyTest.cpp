/*
 * Sets up, restarts and takes down the process-wide state an economy test relies on: the shared
 * store, its caches, the clocks and the time server URL.
 */
#include "EconomyTest.h"

#include "TimeServer.h"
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
    // The scene is replaced first, so its objects go away while the store is still open.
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
    // One more check, so that a condition met by the last frame still counts.
    return done();
}

} // namespace ec::test
