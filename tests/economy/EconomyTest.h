#pragma once
// The economy tests' fixture: a headless scene whose key-value store is a real database file in a fresh
// temporary folder, with empty caches, the wall clock frozen at 2026-12-17 15:00:00 UTC, the stopwatch
// moved by hand and the time server pointed at a closed loopback port (so a TimeManager fails fast unless
// a test points it at a server). Relaunch() plays a new launch of the game on the same file.

#include "Clock.h"
#include "KeyValueStore.h"
#include "SceneTest.h"
#include "TempFolder.h"

#include <filesystem>
#include <functional>
#include <string>

namespace ec::test {

class EconomyTest : public SceneTest {
protected:
    EconomyTest();
    ~EconomyTest() override;

    static DateTime StartMoment() { return DateTime::FromCivil(2026, 12, 17, 15, 0, 0); }

    // The store closed, its caches forgotten, the same file opened again and the scene replaced by an
    // empty one: what the next launch of the game sees.
    void Relaunch();
    KeyValueStore& Store() { return KeyValueStore::Shared(); }

    // Runs frames (sleeping a little between them, for work on other threads) until done() or maxFrames.
    bool RunFramesUntil(const std::function<bool()>& done, int maxFrames = 1000);

    TempFolder folder;
    std::filesystem::path storePath;
};

// An http URL on the loopback interface where nothing listens: connecting is refused at once.

} // namespace ec::test
