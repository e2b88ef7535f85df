// The stored-value layers: PrefsStore's pass-through and trace lines, and CacheUtil's read-through,
// write-through, default and deletion rules on a real store file.

#include "EconomyTest.h"
#include "economy/CacheUtil.h"
#include "economy/PrefsStore.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace ec::test {
namespace {

class StoredValuesTest : public EconomyTest {
protected:
    bool ErrorNaming(const std::string& text) const {
        return std::any_of(Lines().begin(), Lines().end(), [&](const LogLine& l) {
            return l.level == LogLevel::Error && l.text.find(text) != std::string::npos;
        });
    }
};

TEST_F(StoredValuesTest, WrittenValuesOfEveryTypeSurviveARelaunch) {
    CacheUtil::Set("text", "hello");
    CacheUtil::Set("int", int32_t{-42});
    CacheUtil::Set("double", 1234567.891);
    CacheUtil::Set("float", 2.5f);
    CacheUtil::Set("bool", true);
    Relaunch();
    EXPECT_EQ(CacheUtil::Get("text", "none"), "hello");
    EXPECT_EQ(CacheUtil::Get("int", int32_t{0}), -42);
    EXPECT_EQ(CacheUtil::Get("double", 0.0), 1234567.891);
    EXPECT_EQ(CacheUtil::Get("float", 0.0f), 2.5f);
    EXPECT_TRUE(CacheUtil::Get("bool", false));
    // How each sits in the store.
    EXPECT_EQ(Store().TypeOf("double"), StoredType::Text);
    EXPECT_EQ(Store().GetString("double"), "1234567.891");
    EXPECT_EQ(Store().GetInt("bool"), 1);
}

TEST_F(StoredValuesTest, ReadsComeFromTheCacheOnceAKeyIsKnown) {
    CacheUtil::Set("money", 500.0);
    // Another writer changes the store behind the cache's back: the cached value still wins.
    PrefsStore::SetString("money", "999");
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 500.0);
    Relaunch();
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 999.0);
}

TEST_F(StoredValuesTest, DefaultsAreCachedButNotWritten) {
    EXPECT_EQ(CacheUtil::Get("currentLevel", int32_t{3}), 3);
    EXPECT_FALSE(PrefsStore::HasKey("currentLevel"));
    // The first default read stays, whatever default a later read passes.
    EXPECT_EQ(CacheUtil::Get("currentLevel", int32_t{9}), 3);
    Relaunch();
    EXPECT_EQ(CacheUtil::Get("currentLevel", int32_t{9}), 9);
}

TEST_F(StoredValuesTest, DeletionTakesEffectAtTheNextLaunch) {
    CacheUtil::Set("money", 750.0);
    PrefsStore::DeleteKey("money");
    EXPECT_FALSE(PrefsStore::HasKey("money"));
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 750.0);
    Relaunch();
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 200.0);
}

TEST_F(StoredValuesTest, EachTypeHasItsOwnCacheEntry) {
    CacheUtil::Set("dual", int32_t{3});
    EXPECT_EQ(CacheUtil::Get("dual", 1.5), 1.5); // an integer key read as a double: absent for that type
    EXPECT_EQ(CacheUtil::Get("dual", int32_t{0}), 3);
    CacheUtil::Set("dual", 7.25);
    EXPECT_EQ(CacheUtil::Get("dual", int32_t{0}), 3);
    EXPECT_EQ(CacheUtil::Get("dual", 0.0), 7.25);
}

TEST_F(StoredValuesTest, BooleansAreIntegersAndAnyNonZeroIsTrue) {
    PrefsStore::SetInt("Boostbonus_isActive", 7);
    EXPECT_TRUE(CacheUtil::Get("Boostbonus_isActive", false));
    EXPECT_TRUE(CacheUtil::GetBool("Boostbonus_isActive"));
    EXPECT_TRUE(CacheUtil::GetBool("absent", true));
    EXPECT_FALSE(CacheUtil::GetBool("absent"));
    CacheUtil::SetBool("flag", false);
    EXPECT_EQ(Store().TypeOf("flag"), StoredType::Int);
    EXPECT_FALSE(CacheUtil::GetBool("flag", true));
    // "isVibration" defaults to on for a first launch.
    EXPECT_TRUE(CacheUtil::Get("isVibration", true));
}

TEST_F(StoredValuesTest, UnparseableStoredDoubleReadsAsAbsentAndStaysStored) {
    PrefsStore::SetString("money", "1,5x");
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 200.0);
    EXPECT_TRUE(ErrorNaming("\"money\"")) << ::testing::PrintToString(Texts());
    EXPECT_EQ(PrefsStore::GetString("money"), "1,5x");
}

TEST_F(StoredValuesTest, DoublesRoundTripExactly) {
    for (double v : {0.1, -0.0, 1e-7, 123456789012345678.0, 8000.0, 1.0 / 3.0}) {
        CacheUtil::Set("d", v);
        Relaunch();
        EXPECT_EQ(CacheUtil::Get("d", 42.0), v);
    }
}

TEST_F(StoredValuesTest, PrefsStoreTracesEachCallInRedWhenSwitchedOn) {
    PrefsStore::isDebug = true;
    PrefsStore::SetInt("money", 5);
    PrefsStore::GetInt("money", 1);
    PrefsStore::GetInt("money");
    PrefsStore::SetFloat("f", 1.5f);
    PrefsStore::GetFloat("f", 0.25f);
    PrefsStore::SetString("s", "v");
    PrefsStore::GetString("s", "d");
    PrefsStore::GetString("s");
    PrefsStore::HasKey("s");
    PrefsStore::DeleteKey("s");
    PrefsStore::isDebug = false;
    PrefsStore::SetInt("quiet", 1);
    std::vector<std::string> expected;
    for (const char* call : {"PP.SetInt(money,5)", "PP.GetInt(money,1)", "PP.GetInt(money)",
                             "PP.SetFloat(f,1.5)", "PP.GetFloat(f,0.25)", "PP.SetString(s,v)",
                             "PP.GetString(s,d)", "PP.GetString(s)", "PP.HasKey(s)", "PP.DeleteKey()"})
        expected.push_back(std::string("<color=#FF0000>PrefsStore: ") + call + "</color>");
    EXPECT_EQ(Texts(), expected);
    EXPECT_FALSE(PrefsStore::HasKey("s"));
}

} // namespace
} // namespace ec::test
