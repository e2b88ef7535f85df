/*
 * Sets the process-wide services to a known state for each test, loads the game scene with a
 * catalogue put in its place, and steps the game until something happens. Those services outlive a
 * single test, so the destructor undoes what the constructor set up. LoadGame must come before the
 * rival setters and the tapping, which reach the carts through the current level. Time limits are
 * in game seconds and are checked between frames, so a slow machine does not change them.
 */
#include "RaceTest.h"

#include "AllTypes.h"
#include "AssetStore.h"
#include "Haptics.h"
#include "Physics.h"
#include "PublisherSdk.h"
#include "Screen.h"
#include "economy/CacheUtil.h"
#include "economy/TimeManager.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ec::test {

RaceTest::RaceTest() : timeServer(TimeServer::FollowingClock()) {
    RegisterAllTypes();
    TimeManager::SetTimeServerUrl(timeServer.Url());
    Physics::ResetSettings();
    Screen::Set(540, 960, 160);
    Input::Install(*engine);
    KeyValueStore::OpenShared(folder / "store.db");
    // Done after the new store is opened, so values cached from an earlier test's store are not
    // taken for this one's.
    CacheUtil::ForgetAll();
    PublisherSdk::Reset();
    PublisherSdk::SetEventsPath(folder / "events.jsonl");
    Haptics::ResetCounts();
    GameManager::GuySize = 1;
    GameManager::RollerSize = 1;
}

RaceTest::~RaceTest() {
    // The scene is replaced while input, store and publisher are still in place, as its objects
    // may use them while they are destroyed. The settings that point at the folder and the time
    // server are cleared below, before those two members are destroyed.
    if (engine)
        engine->NewScene("Teardown");
    Input::Reset();
    Screen::UseHeadless();
    CacheUtil::ForgetAll();
    KeyValueStore::CloseShared();
    PublisherSdk::SetEventsPath(std::nullopt);
    TimeManager::SetTimeServerUrl(std::nullopt);
}

// The order matters: a path's position is its level number. The list is static, so the returned
// reference stays valid.
const std::vector<std::string>& RaceTest::AllLevels() {
    static const std::vector<std::string> levels = {
        "levels/Level01_Meadow.json",  "levels/Level02_Dunes.json",   "levels/Level03_Harbor.json",
        "levels/Level04_Forest.json",  "levels/Level05_Glacier.json", "levels/Level06_Quarry.json",
        "levels/Level07_Volcano.json", "levels/Level08_Summit.json"};
    return levels;
}

void RaceTest::LoadGame(const std::vector<std::string>& catalogue, int storedLevel) {
    // Level 0 is not written, which leaves the store without the key, as on a first launch.
    if (storedLevel != 0)
        KeyValueStore::Shared().SetInt("currentLevel", storedLevel);
    nlohmann::json levels = nlohmann::json::array();
    // An empty path becomes a JSON null, which the game reads as an empty catalogue entry.
    for (const auto& path : catalogue)
        levels.push_back(path.empty() ? nlohmann::json() : nlohmann::json{{"asset", path}});
    // The game's own scene file, with the test's catalogue in place of the game's.
    nlohmann::json scene = AssetStore::Get().ReadJson(kGameScene);
    // Without this check a renamed template would go unnoticed, and tests would run on the game's
    // own catalogue instead of theirs.
    bool replaced = false;
    for (nlohmann::json& object : scene["objects"])
        if (object.value("template", "") == "scenes/race_managers.json") {
            object["overrides"]["LevelDatabase"]["components"]["EditorDatabase"]["levelDatas"] = levels;
            replaced = true;
        }
    if (!replaced)
        throw std::runtime_error(std::string(kGameScene) + " no longer holds scenes/race_managers.json");
    AssetStore::Get().LoadSceneInto(scene, kGameScene, engine->NewScene(kGameScene));
}

void RaceTest::SetRivalStops(int difficulty) {
    BotCartController& bot = Bot();
    Stage<BotCartAccelerationController>(bot).InitMaxSpeedOnAccelerationStage(false);
    auto& braking = Stage<BotCartBrakingController>(bot);
    // The drift flags are cleared so that a fall by drifting cannot upset the scripted end.
    braking.IsFallDueDriftLeft = braking.IsFallDueDriftRight = false;
    braking.InitBehaviour(false, difficulty);
}

void RaceTest::SetRivalFalls() {
    BotCartController& bot = Bot();
    Stage<BotCartAccelerationController>(bot).InitMaxSpeedOnAccelerationStage(true);
    auto& braking = Stage<BotCartBrakingController>(bot);
    braking.IsFallDueDriftLeft = braking.IsFallDueDriftRight = false;
    braking.InitBehaviour(true, 1);
}

bool RaceTest::RunUntil(const std::function<bool()>& done, float seconds) {
    const double end = engine->GetTime().time + seconds;
    // The condition is tested before the clock. One that already holds returns true without
    // running a frame, and one met in the last frame still counts.
    while (!done()) {
        if (engine->GetTime().time >= end)
            return false;
        RunFrames(1);
    }
    return true;
}

bool RaceTest::TapUntilBraking(float interval, float seconds) {
    const double end = engine->GetTime().time + seconds;
    // Zero makes the first tap come at once. The interval then counts from the end of a tap, which
    // itself takes two frames: with frames of 0.02 s and an interval of 0.12, a tap begun at 1.00
    // ends at 1.04 and the next is due at 1.16.
    double next = 0;
    while (!Player().isBrakingStage) {
        if (engine->GetTime().time >= end)
            return false;
        if (engine->GetTime().time >= next) {
            Tap();
            next = engine->GetTime().time + interval;
        } else {
            RunFrames(1);
        }
    }
    return true;
}

} // namespace ec::test
