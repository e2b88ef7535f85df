// Which files the store takes as its own, and what it leaves alone: other programs' databases, files
// that are no regular files, and a file that another open store holds.

#include "ChildProcess.h"
#include "ExpectedErrors.h"
#include "KeyValueStore.h"
#include "LogCapture.h"
#include "StoreFileTest.h"
#include "StoreSchema.h"

#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ec {
namespace {

namespace fs = std::filesystem;
using test::ExpectError;
using test::LogCapture;
using test::ReadFile;

// A database written by SQLite itself, as another program (or an earlier version of the game) leaves it.
void MakeDatabase(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves just this helper, not the test that called it, so the caller carries
    // on with whatever file is there.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the error text, so it must be released with SQLite's own function, which
    // accepts null when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// The application id field of a database header: four bytes, big-endian, at offset 68.
int64_t ApplicationId(const fs::path& path) {
    // The field ends at byte 72, so a shorter file has no complete id. The result is then -1,
    // which no real id can equal because the four bytes are read as an unsigned number.
    std::string header = ReadFile(path).substr(0, 72);
    if (header.size() < 72)
        return -1;
    uint32_t id = 0;
    // The highest byte comes first: the id 1234 is stored as 00 00 04 D2, and 4 * 256 + 210 gives
    // 1234 again. The cast to unsigned char keeps bytes from 0x80 upwards from being widened as
    // negative numbers.
    for (int i = 68; i < 72; ++i)
        id = id << 8 | static_cast<unsigned char>(header[i]);
    return id;
}

using StoreOwnershipTest = test::StoreFileTest;

// The cases show that neither a table called prefs nor the right table shape is enough to claim a
// file: extra tables, a foreign application id or a foreign version number each rule it out.
TEST_F(StoreOwnershipTest, AnotherProgramsDatabaseIsMovedAsideByteForByte) {
    const std::string ourTable(prefsTableSql);
    struct Case {
        const char* name;
        std::string sql;
    };
    const Case cases[] = {
        {"a table prefs of another shape", "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);"},
        {"tables of another program", "CREATE TABLE users(name); INSERT INTO users VALUES('ada');"},
        {"our table beside others", ourTable + "; CREATE TABLE users(name);"},
        {"our table under another program's id", "PRAGMA application_id = 1234; " + ourTable + ";"},
        {"no table under another program's version", "PRAGMA user_version = 7;"},
    };
    // The text stops before the reason, so this one expectation serves all the cases.
    ExpectError("store.db is unusable (it ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDatabase(file, c.sql);
        // Taken after SQLite has closed the file and before the store sees it, so a later
        // difference can only come from the store.
        const std::string original = ReadFile(file);
        log.Sink().Clear();
        {
            KeyValueStore store(file);
            EXPECT_TRUE(store.HasFile());
            EXPECT_EQ(store.Count(), 0u);
            store.SetInt("money", 5);
        }
        ASSERT_TRUE(fs::exists(movedName));
        EXPECT_EQ(ReadFile(movedName), original) << "the moved file was changed";
        // Inspecting a foreign database must not leave a journal or shared-memory file beside it
        // under the moved name.
        EXPECT_FALSE(fs::exists(movedName.string() + "-wal"));
        EXPECT_FALSE(fs::exists(movedName.string() + "-shm"));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(movedName.string()), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(KeyValueStore(file).GetInt("money"), 5);
        // The replacement carries the store's own id, which lets a later start recognise it.
        EXPECT_EQ(ApplicationId(file), storeApplicationId);
        // The next case needs an empty folder: MakeDatabase would otherwise open the store just
        // created and add its tables there, and the moved name would already be taken.
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            fs::remove(entry.path());
    }
}

TEST_F(StoreOwnershipTest, AnEmptyFileAndAStoreOfAnEarlierVersionAreAdoptedAndStamped) {
    struct Case {
        const char* name;
        std::string sql; // empty: a file of no bytes
        // The value expected for "money" after opening. It is 0 for the empty file, which is what
        // GetInt gives for a missing key when no default is passed.
        int32_t money;
    };
    const Case cases[] = {
        {"an empty file", "", 0},
        {"a store without the id",
         std::string(prefsTableSql) + "; INSERT INTO prefs VALUES('money', 2, 700);", 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            fs::remove(entry.path());
        // The temporary stream creates a file of zero bytes and closes it at once.
        if (c.sql.empty())
            std::ofstream{file};
        else
            MakeDatabase(file, c.sql);
        log.Sink().Clear();
        {
            KeyValueStore store(file);
            EXPECT_EQ(store.GetInt("money"), c.money);
            // A new value beside the old one shows that the adopted file is written to as well as
            // read; both are checked after the reopen.
            store.SetInt("level", 2);
        }
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        EXPECT_FALSE(fs::exists(movedName));
        // The id is read straight from the main file, so the store has to be closed first; a
        // header change could otherwise still sit in the journal.
        EXPECT_EQ(ApplicationId(file), storeApplicationId);
        KeyValueStore reopened(file);
        EXPECT_EQ(reopened.GetInt("money"), c.money);
        EXPECT_EQ(reopened.GetInt("level"), 2);
    }
}

TEST_F(StoreOwnershipTest, APathThatIsNoRegularFileIsLeftAloneAndTheStoreRunsInMemory) {
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    // A store that opened the FIFO would block for ever: the child is stopped after a few seconds.
    std::string result = test::RunInChild([&] {
        // The default action of SIGALRM ends the process, so a blocked open becomes a failed test
        // instead of a hang.
        alarm(5);
        LogCapture childLog;
        KeyValueStore store(file);
        store.SetInt("money", 5);
        if (store.HasFile() || store.GetInt("money") != 5)
            return std::string("the store did not run in memory");
        if (childLog.Errors().empty() || childLog.Errors()[0].find("not a regular file") == std::string::npos)
            return std::string("no error line names the FIFO");
        return std::string();
    });
    EXPECT_EQ(result, "");
    // lstat examines the path without opening it or following a link, so this check cannot block
    // on the FIFO either.
    struct stat info {};
    ASSERT_EQ(lstat(file.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(StoreOwnershipTest, AFileHeldByAnOpenStoreIsNotOpenedAgainUntilItCloses) {
    ExpectError("store.db is in use by another game process; this one runs in memory and saves nothing");
    ExpectError("link.db is in use by another game process");
    ExpectError("could not save \"money\" to ");
    {
        KeyValueStore first(file);
        first.SetInt("money", 100);
        EXPECT_FALSE(first.InUseElsewhere());
        // The same file under another name is the same store.
        fs::create_symlink(file, dir / "link.db");
        // Three spellings lead to one file: the plain path, a symbolic link and a path with a "."
        // in it. Comparing path texts would miss the last two.
        for (const fs::path& name : {file, dir / "link.db", dir / "." / "store.db"}) {
            SCOPED_TRACE(name);
            KeyValueStore second(name);
            EXPECT_TRUE(second.InUseElsewhere());
            EXPECT_FALSE(second.HasFile());
            // The default of -1 separates a missing value from the 100 that the first store has
            // already saved.
            EXPECT_EQ(second.GetInt("money", -1), -1) << "the second store read the file";
            second.SetInt("money", 1);
        }
        ASSERT_FALSE(log.Errors().empty());
        EXPECT_NE(log.Errors()[0].find(file.string()), std::string::npos) << log.Errors()[0];
        // Written after the other stores have come and gone. The 200 found at the end shows that
        // the first store kept its file through their closing and that their 1 never reached it.
        first.SetInt("money", 200);
    }
    // A holder that ends without closing its store leaves no lock behind either.
    std::string killed = test::RunInChild([&] {
        KeyValueStore store(file);
        // _exit skips destructors, so the store is never closed properly. The exit code is 0 if
        // the child got the file; the return below is not reached and just gives the lambda its
        // type.
        _exit(store.InUseElsewhere() ? 1 : 0);
        return std::string();
    });
    EXPECT_EQ(killed, "");
    KeyValueStore after(file);
    EXPECT_FALSE(after.InUseElsewhere());
    EXPECT_EQ(after.GetInt("money"), 200);
}

} // namespace
} // namespace ec
