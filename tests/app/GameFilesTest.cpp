// The game process and the files it is given: one game per store, a file-size limit that fails writes
// instead of killing the game, and paths that must not block it or make it read without end.

#include "GameProcess.h"
#include "KeyValueStore.h"
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace ec::test {
namespace {

namespace fs = std::filesystem;

TEST(GameFilesTest, ASecondGameOnTheSameStoreSaysSoAndExitsWithStatusOne) {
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

TEST(GameFilesTest, UnderAFileSizeLimitTheGamePlaysOnAndLogsTheFailedWrites) {
    TempFolder folder;
    GameRun run = RunGame(HeadlessRun((folder / "store.db").string()), [] {
        rlimit none{0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
    });
    ASSERT_TRUE(run.exited && run.status == 0) << run.Describe();
    EXPECT_NE(run.errors.find("KeyValueStore: cannot open"), std::string::npos) << run.Describe();
    EXPECT_NE(run.errors.find("File too large"), std::string::npos) << run.Describe();
    EXPECT_NE(run.errors.find("PublisherSdk: could not record setup"), std::string::npos) << run.Describe();
}

TEST(GameFilesTest, AFifoOrADeviceForAnyFileIsRefusedBeforeTheFirstFrame) {
    TempFolder folder;
    const std::string fifo = (folder / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(folder / "withEvents");
    ASSERT_EQ(mkfifo((folder / "withEvents" / "events.jsonl").c_str(), 0600), 0);
    const std::string store = (folder / "store.db").string();
    struct Case {
        const char* what;
        std::vector<std::string> extra;
        std::string store;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"a FIFO as the store", {}, fifo, 0, "is not a regular file; it is left untouched"},
        {"a FIFO as the events file",
         {},
         (folder / "withEvents" / "store.db").string(),
         0,
         "events.jsonl: it is not a regular file"},
        {"a FIFO as the input script", {"--input", fifo}, store, 2, "fifo is not a regular file"},
        {"a device as the scene",
         {"--scene", "/dev/zero"},
         store,
         1,
         "/dev/zero: a data path is relative to the data folder and stays inside it"},
        {"a scene outside the data folder", {"--scene", "../README.md"}, store, 1, "stays inside it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = HeadlessRun(c.store);
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        // A read without end is stopped by a memory limit, a blocked open by the time-out.
        GameRun run = RunGame(
            arguments,
            [] {
                rlimit memory{1u << 30, 1u << 30};
                setrlimit(RLIMIT_AS, &memory);
            },
            10);
        EXPECT_TRUE(run.exited && run.status == c.status) << run.Describe();
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.Describe();
    }
    struct stat info {};
    ASSERT_EQ(stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was replaced";
}

} // namespace
} // namespace ec::test
