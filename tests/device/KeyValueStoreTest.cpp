/*
 * Tests a store that keeps typed values under text keys in a file. Several tests write inside an
 * inner block, so that the store is destroyed at its end, and then open a second one on the same
 * path; whatever that one returns must have come from the file. One shared store is also reached
 * through static calls and has to be closed explicitly. The last test checks how the default path
 * is chosen from environment variables.
 */
#include "KeyValueStore.h"

#include "LogCapture.h"
#include "StoreFiles.h"
#include "TempFolder.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace ec {
namespace {

using test::LogCapture;
using test::TempFolder;

class KeyValueStoreTest : public ::testing::Test {
protected:
    TempFolder dir;
    LogCapture log;
    // The initialiser uses dir, so this member has to be declared after it.
    std::filesystem::path file = dir / "store.db";
};

TEST_F(KeyValueStoreTest, ValuesOfEveryTypeSurviveAReopen) {
    // The length is given because a string built from the pointer alone would end at the NUL and
    // hold just "a".
    const std::string nul("a\0b", 3);
    {
        KeyValueStore store(file);
        EXPECT_TRUE(store.HasFile());
        store.SetString("name", "Edgecart");
        store.SetString("", "empty key");
        store.SetString(nul, "key with a NUL");
        store.SetString("unicode \xC3\xA9\xE2\x82\xAC", "value \xE2\x9C\x93");
        store.SetString("blank", "");
        store.SetInt("money", 200);
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetInt("max", std::numeric_limits<int32_t>::max());
        store.SetFloat("ratio", 0.1f);
        store.SetFloat("negativeZero", -0.0f);
        store.SetFloat("infinite", std::numeric_limits<float>::infinity());
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        store.SetInt("overwritten", 1);
        store.SetInt("overwritten", 2);
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.GetString("name"), "Edgecart");
    EXPECT_EQ(store.GetString(""), "empty key");
    EXPECT_EQ(store.GetString(nul), "key with a NUL");
    EXPECT_EQ(store.GetString("unicode \xC3\xA9\xE2\x82\xAC"), "value \xE2\x9C\x93");
    EXPECT_TRUE(store.HasKey("blank"));
    // A stored empty text counts as a value, so the default is not used.
    EXPECT_EQ(store.GetString("blank", "default"), "");
    EXPECT_EQ(store.GetInt("money"), 200);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store.GetFloat("ratio"), 0.1f);
    // Negative zero compares equal to zero, so only its sign bit tells whether it survived. The
    // default of 1.0 is positive, so a missing key would fail here too.
    EXPECT_TRUE(std::signbit(store.GetFloat("negativeZero", 1.0f)));
    EXPECT_EQ(store.GetFloat("infinite"), std::numeric_limits<float>::infinity());
    // NaN is not equal to itself, so an ordinary comparison could not pass.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("overwritten"), 2);
    // Five texts, four integers and four floats remain: the deleted key is gone, and the one
    // written twice counts once.
    EXPECT_EQ(store.Count(), 13u);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(KeyValueStoreTest, MissingKeysGiveTheDefault) {
    KeyValueStore store(file);
    EXPECT_FALSE(store.HasKey("money"));
    EXPECT_EQ(store.GetInt("money", 200), 200);
    EXPECT_EQ(store.GetFloat("money", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("money", "none"), "none");
    EXPECT_EQ(store.GetInt("money"), 0);
    EXPECT_EQ(store.GetString("money"), "");
    EXPECT_EQ(store.TypeOf("money"), std::nullopt);
    // A read never writes: the key stays absent.
    EXPECT_FALSE(store.HasKey("money"));
}

TEST_F(KeyValueStoreTest, AKeyHoldsOneTypeAndOtherGettersGiveTheirDefault) {
    KeyValueStore store(file);
    store.SetInt("isVibration", 1);
    EXPECT_EQ(store.TypeOf("isVibration"), StoredType::Int);
    // The stored 1 is not converted to 1.0; a getter of another type behaves as if the key were
    // missing, although HasKey still finds it.
    EXPECT_EQ(store.GetFloat("isVibration", 7.5f), 7.5f);
    EXPECT_EQ(store.GetString("isVibration", "x"), "x");
    EXPECT_TRUE(store.HasKey("isVibration"));

    // Writing with another setter replaces both the value and its type.
    store.SetString("isVibration", "yes");
    EXPECT_EQ(store.TypeOf("isVibration"), StoredType::Text);
    EXPECT_EQ(store.GetInt("isVibration", -1), -1);

    KeyValueStore reopened(dir / "other.db");
    reopened.SetFloat("f", 3.0f);
    // Even a whole number such as 3.0 is not handed out as an integer.
    EXPECT_EQ(reopened.GetInt("f", 9), 9);
}

TEST_F(KeyValueStoreTest, TheTypeOfAKeySurvivesAReopen) {
    {
        KeyValueStore store(file);
        store.SetInt("a", 5);
        store.SetString("a", "5");
        store.SetFloat("b", 5.0f);
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.TypeOf("a"), StoredType::Text);
    // The text "5" is not parsed as a number, and the integer 5 it replaced must not come back
    // after reopening.
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_EQ(store.TypeOf("b"), StoredType::Float);
}

TEST_F(KeyValueStoreTest, KeysAndValuesAreDataNotSql) {
    const std::string hostile = "x'); DROP TABLE prefs; --";
    {
        KeyValueStore store(file);
        store.SetString(hostile, hostile);
        store.SetInt("after", 1);
        // Pasted into a quoted SQL condition, this key would match every row. As plain data it
        // matches none, so the count below stays at two.
        store.DeleteKey("' OR '1'='1");
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.GetString(hostile), hostile);
    EXPECT_EQ(store.GetInt("after"), 1);
    EXPECT_EQ(store.Count(), 2u);
}

TEST_F(KeyValueStoreTest, CreatesMissingFolders) {
    std::filesystem::path nested = dir / "a" / "b" / "c" / "store.db";
    {
        KeyValueStore store(nested);
        store.SetInt("x", 1);
    }
    EXPECT_TRUE(std::filesystem::exists(nested));
    EXPECT_EQ(KeyValueStore(nested).GetInt("x"), 1);
}

TEST_F(KeyValueStoreTest, DurableModeKeepsValuesToo) {
    {
        // The store is written in the durable mode and read back in the default one, so the mode
        // must not tie the file to itself.
        KeyValueStore store(file, StoreDurability::PowerLoss);
        store.SetInt("x", 42);
    }
    EXPECT_EQ(KeyValueStore(file).GetInt("x"), 42);
}

TEST_F(KeyValueStoreTest, TheSharedStoreOpensWhereItIsToldAndReopensThere) {
    KeyValueStore::OpenShared(file).SetInt("level", 3);
    EXPECT_EQ(KeyValueStore::SharedPath(), file);
    EXPECT_EQ(KeyValueStore::Shared().GetInt("level"), 3);
    // Opening again without closing first is allowed, and the value written earlier must still be
    // there.
    KeyValueStore::OpenShared(file);
    EXPECT_EQ(KeyValueStore::Shared().GetInt("level"), 3);
    // The shared store is static and would otherwise stay open after the fixture and its folder
    // object are gone.
    KeyValueStore::CloseShared();
}

// Restores one environment variable when the test ends.
class ScopedEnv {
public:
    // A null value removes the variable for the lifetime of the object. The old text is copied
    // first, because the pointer from getenv may stop being valid once the environment changes.
    // The name is kept only as a pointer, so it has to outlive the object, as a literal does.
    ScopedEnv(const char* name_, const char* value) : name(name_) {
        if (const char* old = std::getenv(name))
            previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    // Empty when the variable did not exist, which differs from a variable set to an empty text:
    // the first is unset again, the second is restored.
    std::optional<std::string> previous;
};

TEST(StorePathTest, DefaultLocationFollowsTheEnvironment) {
    struct Case {
        const char* store;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The columns are tried from left to right: the full path in EDGECART_STORE, then a folder
    // below XDG_DATA_HOME, then one below HOME. An empty variable counts as unset, so the second
    // and third rows give the same path.
    const Case cases[] = {
        {"/data/mine.db", "/xdg", "/home/p", "/data/mine.db"},
        {nullptr, "/xdg", "/home/p", "/xdg/edgecart/store.db"},
        {"", "/xdg", "/home/p", "/xdg/edgecart/store.db"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/edgecart/store.db"},
        {nullptr, "", "/home/p", "/home/p/.local/share/edgecart/store.db"},
        // A relative XDG_DATA_HOME is not valid and is ignored.
        {nullptr, "relative/dir", "/home/p", "/home/p/.local/share/edgecart/store.db"},
    };
    for (const Case& c : cases) {
        // The three objects are destroyed at the end of each pass, so each case starts from the
        // original environment.
        ScopedEnv store("EDGECART_STORE", c.store);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultStorePath(), std::filesystem::path(c.expected))
            << "EDGECART_STORE=" << (c.store ? c.store : "(unset)")
            << " XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
    }
}

} // namespace
} // namespace ec
