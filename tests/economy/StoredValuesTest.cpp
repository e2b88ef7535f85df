// The stored-value layers: PrefsStore's pass-through and trace lines, and CacheUtil's read-through,
// write-through, default and deletion rules on a real store file.

#include "EconomyTest.h"
#include "economy/CacheUtil.h"
#include "economy/PrefsStore.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <type_traits>
#include <variant>

namespace ec::test {
namespace {

// Drives CacheUtil and PrefsStore over one store and compares what each layer returns.
// CacheUtil::Set reaches both the cache and the store, while PrefsStore changes the store alone,
// so the tests use it to plant values behind the cache. Relaunch forgets the cached values but
// keeps the stored ones, which makes the next Get read the store again. Expected errors are
// announced with ExpectError before the read that logs them, then looked up among the log lines.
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
    // Each default differs from the value written, so a lost value would show as its default.
    EXPECT_EQ(CacheUtil::Get("text", "none"), "hello");
    EXPECT_EQ(CacheUtil::Get("int", int32_t{0}), -42);
    EXPECT_EQ(CacheUtil::Get("double", 0.0), 1234567.891);
    EXPECT_EQ(CacheUtil::Get("float", 0.0f), 2.5f);
    EXPECT_TRUE(CacheUtil::Get("bool", false));
    // How each sits in the store.
    EXPECT_EQ(Store().TypeOf("double"), StoredType::Text);
    // Kept as text because a 32-bit float holds only about seven significant digits, and this
    // number needs ten.
    EXPECT_EQ(Store().GetString("double"), "1234567.891");
    EXPECT_EQ(Store().GetInt("bool"), 1);
}

TEST_F(StoredValuesTest, ReadsComeFromTheCacheOnceAKeyIsKnown) {
    CacheUtil::Set("money", 500.0);
    // Another writer changes the store behind the cache's back: the cached value still wins.
    PrefsStore::SetString("money", "999");
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 500.0);
    Relaunch();
    // With the cache gone, the stored text is parsed into a double.
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 999.0);
}

TEST_F(StoredValuesTest, DefaultsAreCachedButNotWritten) {
    EXPECT_EQ(CacheUtil::Get("currentLevel", int32_t{3}), 3);
    EXPECT_FALSE(PrefsStore::HasKey("currentLevel"));
    // The first default read stays, whatever default a later read passes.
    EXPECT_EQ(CacheUtil::Get("currentLevel", int32_t{9}), 3);
    Relaunch();
    // Since the default 3 never reached the store, a new default takes effect after a relaunch.
    EXPECT_EQ(CacheUtil::Get("currentLevel", int32_t{9}), 9);
}

TEST_F(StoredValuesTest, DeletionTakesEffectAtTheNextLaunch) {
    CacheUtil::Set("money", 750.0);
    PrefsStore::DeleteKey("money");
    EXPECT_FALSE(PrefsStore::HasKey("money"));
    // PrefsStore::DeleteKey does not touch the cache, so the old amount is still served in this
    // run.
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 750.0);
    Relaunch();
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 200.0);
}

TEST_F(StoredValuesTest, EachTypeHasItsOwnCacheEntry) {
    CacheUtil::Set("dual", int32_t{3});
    EXPECT_EQ(CacheUtil::Get("dual", 1.5), 3.0); // an integer read as a double is the same number
    EXPECT_EQ(CacheUtil::Get("dual", int32_t{0}), 3);
    CacheUtil::Set("dual", 7.25);
    // Writing the double renews only the double entry; the int32_t entry from the first Set still
    // answers 3. Two types under one key can therefore disagree within a run.
    EXPECT_EQ(CacheUtil::Get("dual", int32_t{0}), 3);
    EXPECT_EQ(CacheUtil::Get("dual", 0.0), 7.25);
}

TEST_F(StoredValuesTest, BooleansAreIntegersAndAnyNonZeroIsTrue) {
    // Planted through PrefsStore because CacheUtil itself stores true as 1.
    PrefsStore::SetInt("Boostbonus_isActive", 7);
    EXPECT_TRUE(CacheUtil::Get("Boostbonus_isActive", false));
    EXPECT_TRUE(CacheUtil::GetBool("Boostbonus_isActive"));
    EXPECT_TRUE(CacheUtil::GetBool("absent", true));
    // Unlike Get, GetBool does not hold on to a default: the same key gave true just before, and
    // now gives the implied default false.
    EXPECT_FALSE(CacheUtil::GetBool("absent"));
    CacheUtil::SetBool("flag", false);
    EXPECT_EQ(Store().TypeOf("flag"), StoredType::Int);
    EXPECT_FALSE(CacheUtil::GetBool("flag", true));
    // "isVibration" defaults to on for a first launch.
    EXPECT_TRUE(CacheUtil::Get("isVibration", true));
}

TEST_F(StoredValuesTest, UnparseableStoredDoubleReadsAsAbsentAndStaysStored) {
    ExpectError(
        "CacheUtil: the stored \"money\" is not a number (\"1,5x\"); reading it as absent, default 200");
    // The text begins with a digit, so a parser that stops at the first bad character would return
    // 1. The whole text has to be a number.
    PrefsStore::SetString("money", "1,5x");
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 200.0);
    EXPECT_TRUE(ErrorNaming("\"money\"")) << ::testing::PrintToString(Texts());
    EXPECT_EQ(PrefsStore::GetString("money"), "1,5x");
}

// What a damaged or edited store may hold under a key, and what the first read of it gives.
TEST_F(StoredValuesTest, StoredValuesOfAnotherTypeAreUsedWhenTheyAreNumbersAndReportedOtherwise) {
    using Stored = std::variant<std::string, int32_t, float>;
    using Read = std::variant<std::string, int32_t, double, float, bool>;
    // The alternative held by stored picks the PrefsStore setter, and the one held by defaultValue
    // picks the type to read. The expected value must hold the same alternative as defaultValue,
    // because variants with different alternatives compare unequal.
    struct Case {
        const char* what;
        Stored stored;
        Read defaultValue;
        Read expected;
        bool error;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Integers are accepted for double and float, and floats for double. A float is refused for an
    // integer even when it is whole, such as 3.0, and text is converted for double only. NaN and
    // infinity are refused in text form, and NaN as a float too, although they parse as doubles.
    const Case cases[] = {
        {"money as an integer", int32_t{500}, 200.0, 500.0, false},
        {"money as a float", 2.5f, 200.0, 2.5, false},
        {"money as the text NaN", std::string("NaN"), 200.0, 200.0, true},
        {"money as an infinite text", std::string("Infinity"), 200.0, 200.0, true},
        {"money as a NaN float", nan, 200.0, 200.0, true},
        {"level as a text", std::string("5"), int32_t{0}, int32_t{0}, true},
        {"level as a float", 3.0f, int32_t{0}, int32_t{0}, true},
        {"bonus time as an integer", int32_t{7}, 0.0f, 7.0f, false},
        {"bonus time as a text", std::string("7"), 0.0f, 0.0f, true},
        {"bonus flag as a text", std::string("1"), false, false, true},
        {"bonus flag as a float", 1.0f, true, true, true},
        {"text as an integer", int32_t{4}, std::string("none"), std::string("none"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.error)
            ExpectError("CacheUtil: the stored \"key\" ");
        // Every case uses the same key, so the value cached by the case before would otherwise
        // answer this read.
        Relaunch();
        // An error left from an earlier case would satisfy ErrorNaming below.
        log->Clear();
        if (auto* text = std::get_if<std::string>(&c.stored))
            PrefsStore::SetString("key", *text);
        else if (auto* integer = std::get_if<int32_t>(&c.stored))
            PrefsStore::SetInt("key", *integer);
        else
            PrefsStore::SetFloat("key", std::get<float>(c.stored));
        // The type of the default selects what the key is read as; a string default is passed as a
        // string_view.
        Read got = std::visit(
            [](const auto& d) -> Read {
                if constexpr (std::is_same_v<std::decay_t<decltype(d)>, std::string>)
                    return CacheUtil::Get("key", std::string_view(d));
                else
                    return CacheUtil::Get("key", d);
            },
            c.defaultValue);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(ErrorNaming("\"key\""), c.error) << ::testing::PrintToString(Texts());
        // The unusable value is left in the store as it was.
        EXPECT_EQ(Store().TypeOf("key"), static_cast<StoredType>(c.stored.index() + 1));
    }
}

TEST_F(StoredValuesTest, ALongUnusableValueIsLoggedAsAShortPrefix) {
    ExpectError("CacheUtil: the stored \"money\" is not a number (\"x7777");
    // 10 * 1024 * 1024 is 10485760 sevens; with the leading x the value has the 10485761 bytes
    // that the log line must name.
    const std::string huge(10 * 1024 * 1024, '7');
    PrefsStore::SetString("money", "x" + huge);
    EXPECT_EQ(CacheUtil::Get("money", 200.0), 200.0);
    ASSERT_TRUE(ErrorNaming("\"money\""));
    // The failed read logs last, and the assertion above guarantees that there is a line to take.
    const std::string& line = Lines().back().text;
    EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
    EXPECT_NE(line.find("x7777"), std::string::npos) << line;
    EXPECT_NE(line.find("(10485761 bytes)"), std::string::npos) << line;
}

TEST_F(StoredValuesTest, DoublesRoundTripExactly) {
    // The comparison is exact, without a tolerance, so the stored text needs enough digits to give
    // back the same double. 0.1 and 1/3 have no finite binary form, and the 18-digit number lies
    // beyond the range where doubles hold every integer.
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
    // The switch is static, so it stays on for later calls until it is reset.
    PrefsStore::isDebug = false;
    PrefsStore::SetInt("quiet", 1);
    std::vector<std::string> expected;
    // A read without a default leaves it out of the trace, and the deletion line carries no key.
    for (const char* call : {"PP.SetInt(money,5)", "PP.GetInt(money,1)", "PP.GetInt(money)",
                             "PP.SetFloat(f,1.5)", "PP.GetFloat(f,0.25)", "PP.SetString(s,v)",
                             "PP.GetString(s,d)", "PP.GetString(s)", "PP.HasKey(s)", "PP.DeleteKey()"})
        expected.push_back(std::string("<color=#FF0000>PrefsStore: ") + call + "</color>");
    // The whole list is compared, so a line from the "quiet" write or a change of order would
    // fail.
    EXPECT_EQ(Texts(), expected);
    EXPECT_FALSE(PrefsStore::HasKey("s"));
}

} // namespace
} // namespace ec::test
