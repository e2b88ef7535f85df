// The game process and its store file: one game per store, and a file-size limit that fails writes
// instead of killing the game.

#include "GameProcess.h"
#include "KeyValueStore.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace ec::test {
namespace {

TEST(StoreProcessTest, ASecondGameOnTheSameStoreSaysSoAndExitsWithStatusOne) {
    TempFolder folder;
    const auto store = folder / "store.db";
    {
        // The first game: a store open on the file holds it as the running game does.
        KeyValueStore running(store);
        running.SetInt("currentLevel", 4);
        GameRun second = RunGame(HeadlessRun(store.string()));
        ASSERT_TRUE(second.exited && second.status == 1) << second.Describe();
        EXPECT_NE(second.errors.find("the game is already running with the store " + store.string()),
                  std::string::npos)
            << second.Describe();
        EXPECT_EQ(running.GetInt("currentLevel"), 4);
    }
    // Once the first has closed, the same command plays.
    GameRun alone = RunGame(HeadlessRun(store.string()));
    EXPECT_TRUE(alone.exited && alone.status == 0) << alone.Describe();
    EXPECT_EQ(KeyValueStore(store).GetInt("currentLevel", -1), 4);
}

TEST(StoreProcessTest, UnderAFileSizeLimitTheGamePlaysOnAndLogsTheFailedWrites) {
    TempFolder folder;
    GameRun run = RunGame(HeadlessRun((folder / "store.db").string()), [] {
        rlimit none{0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
    });
    ASSERT_TRUE(run.exited && run.status == 0) << run.Describe();
    EXPECT_NE(run.errors.find("KeyValueStore: "), std::string::npos) << run.Describe();
    EXPECT_NE(run.errors.find("PublisherSdk: could not record setup"), std::string::npos) << run.Describe();
}

} // namespace
} // namespace ec::test
