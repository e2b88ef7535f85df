#pragma once
// The race tests' fixture: the game scene itself (scenes/game.json, every type of the executable
// registered), a key-value store in a fresh temporary folder, the publisher SDK writing beside it, a
// loopback time server that follows the device clock, and input fed by the test. LoadGame loads the scene
// with a catalogue of the test's choosing; the game manager then creates the stored level as at launch.

#include "Input.h"
#include "KeyValueStore.h"
#include "SceneTest.h"
#include "TempFolder.h"
#include "TimeServer.h"
#include "camera/CameraMover.h"
#include "economy/MainData.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "race/BotCartAccelerationController.h"
#include "race/BotCartBrakingController.h"
#include "race/BotCartController.h"
#include "race/PlayerCartAccelerationController.h"
#include "race/PlayerCartBrakingController.h"
#include "race/PlayerCartController.h"
#include "ui/UIManager.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ec::test {

class RaceTest : public SceneTest {
protected:
    RaceTest();
    ~RaceTest() override;

    static constexpr const char* kGameScene = "scenes/game.json";
    static const std::vector<std::string>& AllLevels();

    // The game scene over this catalogue (template paths; "" leaves an empty entry), starting at the stored
    // level `storedLevel`.
    void LoadGame(const std::vector<std::string>& catalogue = AllLevels(), int storedLevel = 0);

    Level& CurrentLevel() { return *LevelManager::Instance()->currentLevel; }
    PlayerCartController& Player() { return *CurrentLevel().playerCartController; }
    BotCartController& Bot() { return *CurrentLevel().botCartController; }
    template <class T>
    T& Stage(CartController& cart) {
        return *cart.gameObject().GetComponent<T>();
    }
    const UIManager::ScreenState& Screen() { return UIManager::Instance()->Screen(); }
    RoundSystem& Rounds() { return *LevelManager::Instance()->roundSystem; }
    MainData& Data() { return *MainData::Instance(); }

    // The rival of the current level set to stop (by difficulty) or to fall.
    void SetRivalStops(int difficulty = 1);
    void SetRivalFalls();

    // The player's pointer, through the input queue (seen from the next frame on).
    void PointerDown() { Input::Push(InputEvent::Down({270, 480})); }
    void PointerUp() { Input::Push(InputEvent::Up({270, 480})); }
    // A press in one frame and the release in the next.
    void Tap() {
        PointerDown();
        RunFrames(1);
        PointerUp();
        RunFrames(1);
    }

    // Frames until `done` holds or `seconds` of game time have passed; true when it holds.
    bool RunUntil(const std::function<bool()>& done, float seconds);
    // Taps at `interval` until the player's cart is in its braking stage.
    bool TapUntilBraking(float interval = 0.1f, float seconds = 30);

    TempFolder folder;
    TimeServer timeServer;
};

} // namespace ec::test
