#include "PrototypeTest.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace ec::test {
namespace {

// Every prototype scene opens from the scene list and runs 20 s of game time without an error line.
class PrototypeScenesTest : public PrototypeTest {};

TEST_F(PrototypeScenesTest, EveryPrototypeSceneRunsTwentySecondsWithoutErrors) {
    const std::vector<std::string> scenes = {"scenes/Traffic.json",     "scenes/Arena.json",
                                             "scenes/PhysicsDemo.json", "scenes/Painting.json",
                                             "scenes/Merchants.json",   "scenes/SoundBoard.json"};
    const nlohmann::json list = AssetStore::Get().ReadJson("scenes/list.json");
    for (const auto& path : scenes) {
        SCOPED_TRACE(path);
        EXPECT_NE(std::find(list["scenes"].begin(), list["scenes"].end(), path), list["scenes"].end())
            << "in the scene list";
        log->Clear();
        engine->LoadSceneFileNow(path);
        RunSeconds(20);
        EXPECT_GE(engine->GetTime().frameCount, 1200);
        ExpectNoErrors();
    }
}

} // namespace
} // namespace ec::test
