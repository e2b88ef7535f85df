#pragma once
// The bonus tests' fixture: the headless scene fixture with every type the bonus features meet registered,
// a key-value store in a fresh temporary folder with empty caches, the device clock frozen at
// 2026-12-17 15:00:00 in a +02:00 time zone (the stopwatch moved only with it), a loopback time server
// that answers with that clock, counted haptics and a clean input state. Relaunch() plays the next launch
// of the game on the same store. Helpers build the interface records the features drive and the managers.

#include "Animator.h"
#include "AnimatorController.h"
#include "Button.h"
#include "Clock.h"
#include "Image.h"
#include "SceneTest.h"
#include "TempFolder.h"
#include "Text.h"
#include "TimeServer.h"
#include "bonus/BonusController.h"
#include "economy/TimeManager.h"
#include "toolkit/CoroutineActions.h"
#include "ui/GeneratedUI.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ec::test {

class BonusTest : public SceneTest {
protected:
    BonusTest();
    ~BonusTest() override;

    static constexpr TimeSpan kZone{0, 2, 0, 0};
    static DateTime StartLocal() { return DateTime::FromCivil(2026, 12, 17, 15, 0, 0, 0, kZone); }

    // A new engine with an empty scene, the store closed and opened again, the caches forgotten: what the
    // next launch of the game sees. Components of the previous launch are gone.
    void Relaunch();
    // Time passes for the device: wall clock and stopwatch, not the engine's frames.
    static void Pass(TimeSpan span) { Clock::Advance(span); }

    CoroutineActions& AddCoroutineActions() { return AddManager<CoroutineActions>("Actions"); }
    // A time manager that asks the loopback server, run until it has network time.
    TimeManager& AddSyncedTimeManager();
    // A time manager whose request goes nowhere (no network time this launch).
    TimeManager& AddOfflineTimeManager();

    // Runs frames until done() or maxFrames; waitForThreads sleeps a little after each frame, for work on
    // other threads (the web request).
    bool RunFramesUntil(const std::function<bool()>& done, int maxFrames = 600, bool waitForThreads = false);

    // The interface records the bonus features drive, bound to plain objects under "MainCanvas".
    GeneratedUI& AddRecords();

    // Plain interface pieces.
    GameObject& Node(const std::string& name, GameObject* parent);
    Button& AddButton(const std::string& name, GameObject* parent);
    Text& AddText(const std::string& name, GameObject* parent);
    Image& AddImage(const std::string& name, GameObject* parent);
    // An animator whose controller has the bool "isOpen".
    Animator& AddOpenAnimator(const std::string& name, GameObject* parent);
    static bool IsOpen(const Animator& animator) { return animator.GetBool("isOpen"); }

    // A bonus with its offer button, ring, timer animator and label under `parent`.
    BonusController::Bonus MakeBonus(BonusController::BonusType type, const std::string& key,
                                     GameObject& parent);

    // The stored moment under the key, as Unix milliseconds (none: -1).
    static int64_t StoredMillis(std::string_view key);
    static void StoreMoment(std::string_view key, DateTime moment);

    TempFolder folder;
    std::filesystem::path storePath;
    TimeServer timeServer{TimeServer::FollowingClock()};
};

} // namespace ec::test
