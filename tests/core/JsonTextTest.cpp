/*
 * Holds the JSON text parser to its nesting limit, checks that DiscardJson empties values of
 * different shape and depth, and follows parse failures up to the asset store. Nested builds the
 * deep texts the tests share. The parser reports depth with an error of its own and bad syntax
 * with nlohmann's; the store turns both into a SceneLoadError whose text begins with the file's
 * name.
 */
#include "JsonText.h"

#include "AssetStore.h"
#include "SceneTest.h"
#include "TempFolder.h"

#include <fstream>

namespace ec::test {
namespace {

std::string Nested(int depth, std::string_view inner = "1") {
    return std::string(static_cast<size_t>(depth), '[') + std::string(inner) +
           std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonTextTest, NestingUpToTheLimitParsesAndDeeperIsRefusedByName) {
    struct Case {
        std::string text;
        bool accepted;
    };
    // An object counts as a level like an array, so {"a": ...} around kMaxJsonDepth - 1 arrays is
    // just at the limit and around kMaxJsonDepth arrays one past it.
    const Case cases[] = {
        {Nested(kMaxJsonDepth), true},
        {Nested(kMaxJsonDepth + 1), false},
        {Nested(100000), false},
        {"{\"a\": " + Nested(kMaxJsonDepth - 1) + "}", true},
        {"{\"a\": " + Nested(kMaxJsonDepth) + "}", false},
        // Brackets inside strings, also after an escaped quote, are text.
        {"[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", true},
    };
    for (const auto& c : cases) {
        std::string head = c.text.substr(0, 20);
        if (c.accepted) {
            EXPECT_NO_THROW(ParseJsonText(c.text, "data.json")) << head;
            continue;
        }
        try {
            ParseJsonText(c.text, "data.json");
            ADD_FAILURE() << "accepted " << head;
        } catch (const JsonTooDeepError& e) {
            EXPECT_EQ(std::string(e.what()), "data.json: arrays and objects nested deeper than 512 levels");
        }
    }
    EXPECT_THROW(ParseJsonText("[1,", "data.json"), nlohmann::json::parse_error);
}

// Discarding a value takes it whatever its shape, also one nested far deeper than data files may be (the
// levels past the limit go to nlohmann's own destructor); the sanitizer build tells any value left behind.
TEST(JsonTextTest, DiscardingAValueTakesItAtAnyDepth) {
    // Starts from the innermost number and wraps it once a round, in an object when i is even and
    // in an array when it is odd. Moving deep into its wrapper avoids copying the whole tree at
    // each level.
    nlohmann::json deep = 1;
    for (int i = 0; i < 20 * kMaxJsonDepth; ++i)
        deep = i % 2 ? nlohmann::json::array({std::move(deep), "text that is not short"})
                     : nlohmann::json{{"key", std::move(deep)}, {"other", {1, 2, 3}}};
    nlohmann::json values[] = {std::move(deep), ParseJsonText(Nested(kMaxJsonDepth), "data.json"),
                               nlohmann::json::parse(R"({"a": [1, {"b": "c"}, []], "d": {}})"), "text", 4};
    for (auto& value : values) {
        DiscardJson(std::move(value));
        EXPECT_TRUE(value.is_null());
    }
}

class JsonFileTest : public SceneTest {};

TEST_F(JsonFileTest, ADataFileNestedTooDeepIsRefusedNamingIt) {
    TempFolder folder;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // store opens it.
    std::ofstream(folder / "deep.json") << "{\"objects\": " << Nested(100000) << "}";
    AssetStore& store = AssetStore::Install(*engine, folder.Path().string());
    try {
        store.LoadSceneFile("deep.json", engine->NewScene("deep"));
        FAIL() << "a file nested 100000 deep was loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(std::string(e.what()), "deep.json: arrays and objects nested deeper than 512 levels");
    }
}

TEST_F(JsonFileTest, ADataFileThatIsNotValidJsonIsRefusedNamingIt) {
    // Syntax errors, and numbers the reader cannot hold, which nlohmann reports as out_of_range.
    const char* texts[] = {"{\"objects\": [1,", "{\"objects\": [], \"n\": 1e400}"};
    TempFolder folder;
    AssetStore& store = AssetStore::Install(*engine, folder.Path().string());
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::ofstream(folder / "bad.json", std::ios::trunc) << text;
        try {
            store.ReadJson("bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const SceneLoadError& e) {
            // rfind from position 0 can match only at the very start, which makes this a prefix
            // test; nlohmann's own wording after it stays free.
            EXPECT_EQ(std::string(e.what()).rfind("bad.json: not valid JSON: ", 0), 0u) << e.what();
        }
    }
}

} // namespace
} // namespace ec::test
