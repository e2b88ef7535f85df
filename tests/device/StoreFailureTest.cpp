// How the store behaves when its file is damaged, read-only or on a full disk.

#include "ChildProcess.h"
#include "ExpectedErrors.h"
#include "KeyValueStore.h"
#include "StoreFileTest.h"

#include <algorithm>
#include <csignal>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace ec {
namespace {

namespace fs = std::filesystem;
using test::ExpectError;
using test::LogCapture;
using test::ReadFile;
using test::WriteFile;

using StoreFailureTest = test::StoreFileTest;

// A real store file whose first table page is then overwritten.
std::string DamagedDatabase(const fs::path& path) {
    {
        // Closing the store at the end of this block comes before the file is read, because SQLite
        // may hold recent writes in the journal beside the file until the last connection closes.
        // The 200 values of 100 characters make 20,000 bytes of text alone, enough to reach well
        // past the second 4096-byte block.
        KeyValueStore store(path);
        for (int i = 0; i < 200; ++i)
            store.SetString(fmt::format("key{}", i), std::string(100, 'v'));
    }
    std::string bytes = ReadFile(path);
    // Bytes 0 to 4095 stay intact, so the file still begins with a valid database header and opens
    // as one. The damage then shows up in the page check and not in the header test.
    for (size_t i = 4096; i < 8192 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5);
    return bytes;
}

TEST_F(StoreFailureTest, AnUnusableFileIsMovedAsideReportedAndReplacedByAnEmptyStore) {
    // The two messages belong to the two cases in order: plain text fails with SQLite's code 26,
    // not a database, while the damaged file gets past that and fails the quick check.
    ExpectError("is unusable (file is not a database (code 26)); moved it to");
    ExpectError("is unusable (quick check: ");
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"text file", "these are not the bytes of a database\n"},
        {"damaged pages", DamagedDatabase(dir / "damaged.db")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing truncates the file first, so the second case also replaces the healthy store
        // that the first case left under this name.
        WriteFile(file, c.bytes);
        // A journal beside it must move along untouched, never be replayed into the new store.
        WriteFile(fs::path(file.string() + "-wal"), "old journal");
        // Cleared for each case, since the count of exactly one error below would otherwise
        // include the line from the case before.
        log.Sink().Clear();
        {
            KeyValueStore store(file);
            EXPECT_TRUE(store.HasFile());
            EXPECT_EQ(store.Count(), 0u);
            store.SetInt("money", 5);
        }
        ASSERT_TRUE(fs::exists(movedName));
        EXPECT_EQ(ReadFile(movedName), c.bytes);
        EXPECT_EQ(ReadFile(fs::path(movedName.string() + "-wal")), "old journal");
        std::vector<std::string> errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u);
        const std::string& line = errors[0];
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(movedName.string()), std::string::npos) << line;
        // Opened after the block above has closed its store, so the 5 comes from the replacement
        // file and not from memory.
        EXPECT_EQ(KeyValueStore(file).GetInt("money"), 5);
        // The clock is frozen, so the next case needs the same moved name. If these files stayed,
        // its file would be moved to a name ending in "-2" and the checks on movedName would read
        // the wrong one.
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(fs::path(movedName.string() + suffix));
    }
}

TEST_F(StoreFailureTest, MovingAsideNeverReplacesAnEarlierMovedFile) {
    ExpectError("is unusable (file is not a database (code 26)); moved it to");
    WriteFile(file, "first bad file");
    { KeyValueStore store(file); }
    // Both moves happen at the same frozen second and therefore want the same name. The first file
    // keeps it, and the second gets "-2" appended.
    WriteFile(file, "second bad file");
    { KeyValueStore store(file); }
    EXPECT_EQ(ReadFile(movedName), "first bad file");
    EXPECT_EQ(ReadFile(fs::path(movedName.string() + "-2")), "second bad file");
}

// Creates a store with one value and hands the folder to nobody for reading only (the file, or the
// file and its folder).
void PrepareReadOnly(const fs::path& dir, const fs::path& file, bool folderToo) {
    { KeyValueStore(file).SetInt("money", 200); }
    // The modes change only after the store has been written and closed. 0444 blocks writes to the
    // file; 0555 on the folder also stops a journal from being created beside it, while 0777 lets
    // another user create one.
    chmod(file.c_str(), 0444);
    chmod(dir.c_str(), folderToo ? 0555 : 0777);
}

// Runs in a child process, where a failed gtest check would not reach the parent's results. It
// therefore describes the first problem as text and returns an empty string when all went well.
std::string WriteWhileReadOnly(const fs::path& file) {
    LogCapture childLog;
    KeyValueStore store(file);
    if (store.GetInt("money") != 200)
        return fmt::format("the stored value was not read: {}", store.GetInt("money"));
    // Opening a read-only store may already have logged errors, so the failed write is measured as
    // a difference from this count.
    size_t errorsBefore = childLog.Errors().size();
    store.SetInt("money", 500);
    if (store.GetInt("money") != 500)
        return "the new value was not kept in memory";
    if (childLog.Errors().size() != errorsBefore + 1)
        return fmt::format("expected one error for the failed write, got {}",
                           childLog.Errors().size() - errorsBefore);
    std::string line = childLog.Errors().back();
    if (line.find("\"money\"") == std::string::npos || line.find(file.string()) == std::string::npos)
        return "the error line does not name the key and the file: " + line;
    // Reading 500 back proves only that memory was updated; this count shows that the store also
    // knows the value has not reached the file.
    if (store.UnsavedCount() != 1)
        return "the failed write is not counted as unsaved";
    return {};
}

TEST_F(StoreFailureTest, AReadOnlyFileIsReadAndWritesStayInMemory) {
    PrepareReadOnly(dir.Path(), file, false);
    // Root ignores permission bits, so the check has to run without privileges for the read-only
    // modes to have an effect.
    EXPECT_EQ(test::RunUnprivileged([&] { return WriteWhileReadOnly(file); }), "");
    // Back in the parent, the file still holds 200: the child's 500 lived in its memory and ended
    // with it.
    EXPECT_EQ(KeyValueStore(file).GetInt("money"), 200);
}

TEST_F(StoreFailureTest, AReadOnlyFolderIsReadAndWritesStayInMemory) {
    PrepareReadOnly(dir.Path(), file, true);
    EXPECT_EQ(test::RunUnprivileged([&] { return WriteWhileReadOnly(file); }), "");
    EXPECT_EQ(KeyValueStore(file).GetInt("money"), 200);
}

TEST_F(StoreFailureTest, AStoreThatCannotBeCreatedRunsInMemory) {
    // With the folder at 0555 the missing "sub" cannot be created, so the store has no place for a
    // file at all.
    chmod(dir.Path().c_str(), 0555);
    std::string result = test::RunUnprivileged([&] {
        LogCapture childLog;
        KeyValueStore store(dir / "sub" / "store.db");
        if (store.HasFile())
            return std::string("a file was opened in a read-only folder");
        store.SetString("name", "x");
        if (store.GetString("name") != "x")
            return std::string("the value was not kept in memory");
        // Two is a lower bound: one error for the folder when the store opens and one for the
        // write that could not be saved.
        if (childLog.Errors().size() < 2)
            return fmt::format("expected errors for the folder and the write, got {}",
                               childLog.Errors().size());
        return std::string();
    });
    EXPECT_EQ(result, "");
}

// A file-size limit makes the journal's next append fail as on a full disk, even for root.
TEST_F(StoreFailureTest, WritesOnAFullDiskAreReportedKeptAndSavedWhenSpaceReturns) {
    // The size limit and the signal setting apply to a whole process, so they are changed in a
    // child and cannot disturb other tests.
    std::string result = test::RunInChild([&] {
        LogCapture childLog;
        // By default SIGXFSZ ends a process that writes past its limit. Ignored, it lets the write
        // fail with an error that the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        {
            KeyValueStore store(file);
            store.SetInt("before", 1);
            rlimit original{};
            getrlimit(RLIMIT_FSIZE, &original);
            rlimit limited = original;
            // The limit equals the journal's present size, so an append that would grow it fails.
            // The store must still be open here, because SQLite normally removes the journal on
            // the last close. Lowering only the soft limit allows it to be raised again without
            // privileges.
            limited.rlim_cur = static_cast<rlim_t>(fs::file_size(fs::path(file.string() + "-wal")));
            setrlimit(RLIMIT_FSIZE, &limited);
            store.SetInt("money", 500);
            store.SetString("name", "full");
            bool kept = store.GetInt("money") == 500 && store.GetString("name") == "full";
            // The results are collected while the limit holds and judged after it is lifted.
            size_t errors = childLog.Errors().size();
            size_t unsaved = store.UnsavedCount();
            setrlimit(RLIMIT_FSIZE, &original);
            if (!kept)
                return std::string("the values were not kept in memory");
            if (errors != 2)
                return fmt::format("expected two errors, got {}", errors);
            if (unsaved != 2)
                return fmt::format("expected two unsaved values, got {}", unsaved);
            // A single new write must also carry the two waiting values to the file, which takes
            // the unsaved count from 2 to 0 although neither is set again.
            store.SetInt("after", 3);
            if (store.UnsavedCount() != 0)
                return std::string("the unsaved values were not saved with the next write");
        }
        // The first store has closed by now, so all four values have to come from the file.
        KeyValueStore reopened(file);
        if (reopened.GetInt("before") != 1 || reopened.GetInt("money") != 500 ||
            reopened.GetString("name") != "full" || reopened.GetInt("after") != 3)
            return std::string("a value is missing after the reopen");
        return std::string();
    });
    EXPECT_EQ(result, "");
}

} // namespace
} // namespace ec
