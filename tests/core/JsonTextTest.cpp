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

class JsonFileTest : public SceneTest {};

TEST_F(JsonFileTest, ADataFileNestedTooDeepIsRefusedNamingIt) {
    TempFolder folder;
    std::ofstream(folder / "deep.json") << "{\"objects\": " << Nested(100000) << "}";
    AssetStore& store = AssetStore::Install(*engine, folder.Path().string());
    try {
        store.LoadSceneFile("deep.json", engine->NewScene("deep"));
        FAIL() << "a file nested 100000 deep was loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(std::string(e.what()), "deep.json: arrays and objects nested deeper than 512 levels");
    }
}

} // namespace
} // namespace ec::test
