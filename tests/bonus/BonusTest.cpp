/*
 * Builds the surroundings of the bonus tests: a store in a temporary folder, a fake clock, a
 * loopback time server and scene objects made in code. The constructor sets up state shared by the
 * whole process and the destructor puts it back, while Relaunch renews the engine and reopens the
 * store as a new start of the game would. The time manager helpers run frames until the network
 * has answered or failed, so that no late answer disturbs a test. The remaining helpers make nodes
 * and wire them into the structures the tested code reads; these hold plain pointers into the
 * scene, which end with the engine.
 */
#include "BonusTest.h"

#include "AnimationTypes.h"
#include "AssetStore.h"
#include "CanvasTypes.h"
#include "Haptics.h"
#include "Input.h"
#include "KeyValueStore.h"
#include "RenderTypes.h"
#include "bonus/BonusTypes.h"
#include "economy/CacheUtil.h"
#include "economy/EconomyTypes.h"
#include "economy/PrefsStore.h"
#include "economy/StoredMoment.h"
#include "toolkit/ToolkitTypes.h"
#include "ui/InterfaceTypes.h"

#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ec::test {

namespace {} // namespace

// Types are registered and the store is opened before a test adds any component, and the time
// server's address is set before a TimeManager could send its request.
BonusTest::BonusTest() : storePath(folder / "store.db") {
    RegisterRenderTypes();
    RegisterAnimationTypes();
    RegisterCanvasTypes();
    RegisterToolkitTypes();
    RegisterInterfaceTypes();
    RegisterEconomyTypes();
    RegisterBonusTypes();
    KeyValueStore::OpenShared(storePath);
    // Values cached by an earlier test in this process would otherwise hide the new, empty store.
    CacheUtil::ForgetAll();
    // Both clocks are fixed, so saved moments and measured spans depend only on what the test
    // does.
    Clock::SetFake(StartLocal());
    Clock::SetSteady(0);
    Haptics::ResetCounts();
    Input::Reset();
    TimeManager::SetTimeServerUrl(timeServer.Url());
    BonusController::LocationBonusId = 0;
}

BonusTest::~BonusTest() {
    // The scene is replaced first, so the test's objects end while the store is still open and the
    // clock still fake.
    engine->NewScene("Teardown");
    TimeManager::SetTimeServerUrl(std::nullopt);
    CacheUtil::ForgetAll();
    KeyValueStore::CloseShared();
    Clock::UseSystem();
    Input::Reset();
}

void BonusTest::Relaunch() {
    // A new process: a new engine (class-wide state starts afresh), the store read again from its file.
    engine.reset();
    // Closing and reopening the same path keeps only what reached the file. The cache must be
    // emptied as well, or values would survive in memory. The fake clock and the time server stay
    // as they are, so time does not jump.
    KeyValueStore::CloseShared();
    CacheUtil::ForgetAll();
    KeyValueStore::OpenShared(storePath);
    engine = std::make_unique<Engine>();
    // The fixed frame time belongs to the engine, so the new one needs it again.
    engine->SetFixedFrameTime(kFrameTime);
    AssetStore::Install(*engine, AssetsDir());
    engine->NewScene("Relaunch");
}

TimeManager& BonusTest::AddSyncedTimeManager() {
    TimeManager& tm = AddManager<TimeManager>("TimeManager");
    // The answer comes over a real socket, so the wait uses real time too: 600 frames with 2 ms of
    // sleep each allow at least 1.2 seconds.
    if (!RunFramesUntil([&tm] { return tm.isInternetTimeExist; }, 600, true))
        throw std::runtime_error("the time manager got no network time from the loopback server");
    return tm;
}

TimeManager& BonusTest::AddOfflineTimeManager() {
    // Announced before the manager exists, because its request fails on purpose and logs this
    // error.
    ExpectError("TimeManager: no network time: the request to ");
    TimeManager::SetTimeServerUrl(ClosedLoopbackUrl());
    TimeManager& tm = AddManager<TimeManager>("TimeManager");
    // The refused request ends on the web client's thread: give it time, or its error line would come in
    // the middle of the test.
    const bool failed = RunFramesUntil(
        [this] {
            // The log is searched because the failure leaves no other sign here; the flag for
            // network time is unset both before and after it.
            for (const std::string& line : Texts())
                if (line.find("no network time") != std::string::npos)
                    return true;
            return false;
        },
        600, true);
    if (!failed)
        throw std::runtime_error("the time manager's request to the closed loopback port never failed");
    return tm;
}

// The condition is tested before each frame and once more after the last, so one that already
// holds runs no frame, and one met by the final frame still counts.
bool BonusTest::RunFramesUntil(const std::function<bool()>& done, int maxFrames, bool waitForThreads) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        RunFrames(1);
        // Simulated frames take almost no real time; the pause gives other threads a chance to
        // finish their work.
        if (waitForThreads)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

GameObject& BonusTest::Node(const std::string& name, GameObject* parent) {
    return Create(name, parent);
}

Button& BonusTest::AddButton(const std::string& name, GameObject* parent) {
    GameObject& go = Create(name, parent);
    go.AddComponent<Image>();
    return go.AddComponent<Button>();
}

Text& BonusTest::AddText(const std::string& name, GameObject* parent) {
    return Create(name, parent).AddComponent<Text>();
}

Image& BonusTest::AddImage(const std::string& name, GameObject* parent) {
    return Create(name, parent).AddComponent<Image>();
}

// The controller has one state without a clip, so nothing is animated; it exists to hold the
// isOpen parameter, which tests read to see whether a panel was opened.
Animator& BonusTest::AddOpenAnimator(const std::string& name, GameObject* parent) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter({"isOpen", AnimatorControllerParameterType::Bool});
    controller->SetDefaultState(controller->AddState("Idle", nullptr));
    GameObject& go = Create(name, parent);
    Animator& animator = go.AddComponent<Animator>();
    animator.controller = controller;
    return animator;
}

GeneratedUI& BonusTest::AddRecords() {
    GameObject& canvas = Node("MainCanvas", nullptr);
    GeneratedUI& ui = Create("UI").AddComponent<GeneratedUI>();
    ui.canvas = &canvas;

    auto& side = ui.sideBoostButtonPanel;
    GameObject& sideRoot = Node("SideBoostButtonPanel", &canvas);
    side.current = &sideRoot;
    GameObject& giftPanel = Node("GiftOpenButtonPanel", &sideRoot);
    side.giftOpenButtonPanel = &giftPanel;
    side.giftOpenButton = &AddButton("GiftOpenButton", &giftPanel);
    side.giftCounterMainUIText = &AddText("GiftCounterMainUIText", &giftPanel);
    GameObject& roulettePanel = Node("GiftRouletteOpenButtons", &sideRoot);
    // The panel and the button inside it both start switched off, so the button becomes visible
    // only when both are switched on.
    roulettePanel.SetActive(false);
    side.giftRouletteOpenButtons = &roulettePanel;
    Button& rouletteOpen = AddButton("RouletteOpenButton", &roulettePanel);
    rouletteOpen.gameObject().SetActive(false);
    side.rouletteOpenButton = &rouletteOpen;
    side.rouletteNextFreeSpinText = &AddText("RouletteNextFreeSpinText", &roulettePanel);

    // Without a state machine the window shows and hides by the scale of its first child.
    auto& gift = ui.timeGiftPanel;
    GameObject& giftRoot = Node("TimeGiftPanel", &canvas);
    gift.current = &giftRoot;
    // This must stay the first child of the window's root, as its scale is what shows and hides
    // the window. The button and the timer hang below it and so follow along.
    GameObject& giftContent = Node("Content", &giftRoot);
    gift.closeButton = &AddButton("CloseButton", &giftContent);
    gift.timerText = &AddText("TimerText", &giftContent);

    auto& win = ui.rouletteWinPanel;
    GameObject& winRoot = Node("RouletteWinPanel", &canvas);
    win.current = &winRoot;
    GameObject& winContent = Node("RouletteWin", &winRoot);
    win.rouletteWin = &winContent;
    win.rouletteWinRewardMoney = &AddImage("RouletteWinRewardMoney", &winContent);
    win.rouletteWinRewardAutoclick = &AddImage("RouletteWinRewardAutoclick", &winContent);
    win.rouletteWinRewardBoost = &AddImage("RouletteWinRewardBoost", &winContent);
    win.rouletteWinRewardFreeSpin = &AddImage("RouletteWinRewardFreeSpin", &winContent);
    win.rouletteTakeRewardButton = &AddButton("RouletteTakeRewardButton", &winContent);
    win.rouletteTakeX2RewardButton = &AddButton("RouletteTakeX2RewardButton", &winContent);
    win.rouletteRewardValueText = &AddText("RouletteRewardValueText", &winContent);
    win.rouletteRewardUnitText = &AddText("RouletteRewardUnitText", &winContent);
    return ui;
}

// All names come from `key`: "boost" gives the store prefix "boost" and the placement
// "boost_offer". Two bonuses in one test need different keys, or they would share their saved
// state.
BonusController::Bonus BonusTest::MakeBonus(BonusController::BonusType type, const std::string& key,
                                            GameObject& parent) {
    BonusController::Bonus bonus;
    bonus.bonusType = type;
    bonus.saveString = key;
    bonus.defaultActiveTime = 60;
    bonus.spaceCorePlacement = key + "_offer";
    // The button and the ring belong to the offer's animator and the label to the timer's, so the
    // offer and the running time open and close separately.
    Animator& show = AddOpenAnimator(key + "Offer", &parent);
    bonus.showAnimator = &show;
    bonus.button = &AddButton(key + "Button", &show.gameObject());
    bonus.circleSlider = &AddImage(key + "Ring", &show.gameObject());
    Animator& timer = AddOpenAnimator(key + "Timer", &parent);
    bonus.timeAnimator = &timer;
    bonus.timeText = &AddText(key + "TimeText", &timer.gameObject());
    return bonus;
}

int64_t BonusTest::StoredMillis(std::string_view key) {
    // Text that cannot be read as a moment gives -1, which as a real moment would be one
    // millisecond before 1970.
    std::optional<DateTime> moment = StoredMoment::FromText(key, PrefsStore::GetString(key, ""));
    return moment ? moment->UnixMillis() : -1;
}

void BonusTest::StoreMoment(std::string_view key, DateTime moment) {
    // Written in the same text form that StoredMillis reads back.
    PrefsStore::SetString(key, StoredMoment::ToText(moment));
}

} // namespace ec::test
