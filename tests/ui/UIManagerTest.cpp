/*
 * Loads the game's real interface asset into a small scene and drives it through the UI manager's
 * own calls. LoadInterface builds the scene and hands back the manager; a test then shows, hides
 * or presses something, advances time where an animation or delay matters, and reads the outcome
 * from the panel objects or from Screen(). Errors that a scene is known to raise are announced
 * with ExpectError before the step that raises them. The debug switches of UIManager and MainData
 * are static, so they would carry over from test to test if the fixture did not reset them.
 */
#include "ui/UIManager.h"

#include "AllTypes.h"
#include "AssetStore.h"
#include "InterfaceTest.h"
#include "economy/EconomyTypes.h"
#include "economy/MainData.h"
#include "economy/OutlookSwitch.h"
#include "economy/UpgradeSystem.h"
#include "toolkit/TapSpawner.h"
#include "ui/ButtonOutlook.h"
#include "ui/GenericUI.h"
#include "ui/PausePanel.h"

namespace ec::test {
namespace {

using Result = RoundSystem::RoundResult;

// The game's interface (ui/MainCanvas.json, whose root carries the UI manager) in a scene with the
// collector, the deferred actions, the main data, the upgrade system and effects its buttons call, and the
// tap hint. The scene has no game manager, so a button that reaches it reports it missing, and the loader
// reports the settings buttons bound to it.
class UIManagerTest : public InterfaceTest {
protected:
    // Serves both as the announced error and as the text counted afterwards, so both uses have to
    // match the message the buttons log.
    static constexpr const char* kMissingGameManager = "The GameManager is missing";
    static constexpr const char* kUnboundSettings =
        "the target 'GameManager' of the call to 'OnClick_ChangeVibrationState' is missing";

    // Scene JSON names components by string, so the types are registered before a test body can
    // load anything.
    UIManagerTest() {
        RegisterAllTypes();
        UIManager::isDebug = false;
        MainData::isDebug = false;
    }
    // Runs before the base fixture is destroyed, so the interface is swapped for an empty scene
    // while the engine still exists. The null check covers a set-up that never produced an engine.
    // The switches are cleared last, in case a test stopped early with one left on.
    ~UIManagerTest() override {
        if (engine)
            engine->NewScene("Teardown");
        UIManager::isDebug = false;
        MainData::isDebug = false;
    }

    // The returned reference points at a component owned by the scene; it is good only until that
    // scene is replaced or the manager is destroyed. The settings error is announced first because
    // it is reported during the load itself.
    UIManager& LoadInterface() {
        ExpectError(kUnboundSettings);
        LoadScene(R"({"objects": [
            {"name": "Collector", "components": [{"component": "CollectorScript"}]},
            {"name": "CoroutineActions", "components": [{"component": "CoroutineActions"}]},
            {"name": "MainData", "components": [{"component": "MainData"}]},
            {"name": "UpgradeSystem", "components": [{"component": "UpgradeSystem"}]},
            {"name": "Effects", "components": [{"component": "EffectsManager"}]},
            {"template": "ui/MainCanvas.json"},
            {"template": "ui/TapHint.json"}]})");
        Ref<UIManager> ui = UIManager::Instance();
        // A fatal gtest assertion cannot be used in a function that returns a value, so a missing
        // manager is raised as an exception, which gtest turns into a failure of the test.
        if (!ui)
            throw std::runtime_error("the interface has no UI manager");
        return *ui;
    }

    static Animator& AnimatorOf(const GeneratedPanel& panel) { return *panel.currentAnimator; }
    // Reads the parameter that Show and Hide set, not the state the machine is in. After an
    // animated hide the flag is already false while the state is still something other than Idle,
    // so tests check the two separately.
    static bool ShowFlag(const GeneratedPanel& panel) { return panel.currentAnimator->GetBool("IsShow"); }
    static bool Active(const Component& c) { return c.gameObject().ActiveSelf(); }

    // Error lines that contain the text.
    size_t ErrorsContaining(const std::string& part) const {
        // Counts lines, not occurrences: a line holding the text twice adds one. Errors pile up
        // during a test, which is why successive checks expect 1, 2, 3 and not 1 each time.
        size_t n = 0;
        for (const std::string& e : Errors())
            n += e.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(UIManagerTest, InitializeBindsThePanelsAndTheFourButtons) {
    ExpectError(kMissingGameManager);
    // Switched on before the load, because the DebugEnabled line is written while the manager sets
    // itself up.
    UIManager::isDebug = true;
    UIManager& ui = LoadInterface();
    EXPECT_EQ(&ui.gameObject(), GameObject::Find("MainCanvas"));
    // Looks through the whole load log, so a panel that failed to bind shows up here with its own
    // message.
    for (const LogLine& line : Lines())
        EXPECT_EQ(line.text.find("Cant init"), std::string::npos) << line.text;
    EXPECT_EQ(InfoContaining("UIManager.DebugEnabled").size(), 1u);
    EXPECT_EQ(ui.distanceTextPanelAnimator.Get(),
              ui.playerStatusPanel.distanceTextPanel->gameObject().GetComponent<Animator>());
    EXPECT_TRUE(ui.IsEnabled());
    EXPECT_FALSE(Active(*ui.levelRewardPanel.levelRewardButton)) << "the plain take button starts hidden";

    // Exactly one listener each: with none a press would do nothing, and with two it would run its
    // handler twice.
    for (Button* button :
         {ui.tapToStartPanel.tapToPlayButton.Get(), ui.levelRewardPanel.levelRewardButton.Get(),
          ui.levelRewardPanel.levelRewardX3Button.Get(), ui.levelLosePanel.levelLoseRestartButton.Get()}) {
        SCOPED_TRACE(button->gameObject().name);
        EXPECT_EQ(button->onClick.ListenerCount(), 1u);
    }
    // The listeners go to the game manager, which this scene lacks.
    ui.ShowTapToStartPanel();
    // The press returns true because the button was visible and took the click; that the handler
    // then found no game manager shows only in the error count. Each panel is shown first, since a
    // hidden button refuses the press.
    EXPECT_TRUE(ui.PressTapToPlay());
    EXPECT_EQ(ErrorsContaining(kMissingGameManager), 1u);
    ui.ShowGameOverPanel();
    EXPECT_TRUE(ui.PressRestart());
    EXPECT_EQ(ErrorsContaining(kMissingGameManager), 2u);
    // Only the tripling button can be pressed here: the plain one stays hidden until the 3 second
    // delay has passed.
    ui.ShowLevelRewardPanel(3);
    EXPECT_TRUE(ui.PressLevelRewardX3());
    EXPECT_EQ(ErrorsContaining(kMissingGameManager), 3u);
}

// A scene whose distance label panel has no state machine: the set-up stops at it.
TEST_F(UIManagerTest, MissingDistanceAnimatorLeavesTheRewardAndRestartButtonsUnbound) {
    // The text names the method and the full object path, so a failure at some other step of the
    // set-up would not match it.
    ExpectError("NullReferenceError in UIManager.Awake on 'MainCanvas': UIManager: the distance text panel "
                "MainCanvas/PlayerStatusPanel/Content/DistanceTextPanel has no Animator");
    // Starting from the real asset keeps the rest of the hierarchy as it is, so the absent
    // Animator is the one difference that can explain the outcome.
    nlohmann::json canvas = AssetStore::Get().ReadJson("ui/MainCanvas.json");
    // Depth-first search that removes the first match and reports whether it found one. It is a
    // std::function because a plain lambda has no name by which to call itself.
    std::function<bool(nlohmann::json&)> strip = [&](nlohmann::json& node) {
        if (node.value("name", "") == "DistanceTextPanel") {
            auto& components = node["components"];
            for (auto it = components.begin(); it != components.end(); ++it)
                if ((*it)["component"] == "Animator") {
                    // Erasing invalidates the loop's iterators, so the search has to return right
                    // after it.
                    components.erase(it);
                    return true;
                }
        }
        // Also reached when a node has the right name but no Animator, so the search goes on below
        // it.
        if (auto children = node.find("children"); children != node.end())
            for (auto& child : *children)
                if (strip(child))
                    return true;
        return false;
    };
    // Without a removal the canvas would load normally and the checks below would fail for a
    // misleading reason, so the test stops here.
    ASSERT_TRUE(strip(canvas));
    // Registered under a path of its own, so the unedited canvas stays available under its usual
    // name.
    AssetStore::Get().AddVirtualFile("ui/MainCanvasWithoutDistanceAnimator.json", canvas);
    ExpectError(kUnboundSettings);
    LoadScene(R"({"objects": [
        {"name": "Collector", "components": [{"component": "CollectorScript"}]},
        {"template": "ui/MainCanvasWithoutDistanceAnimator.json"},
        {"name": "UpgradeSystem", "components": [{"component": "UpgradeSystem"}]},
        {"name": "Effects", "components": [{"component": "EffectsManager"}]}]})");
    UIManager& ui = *FindObjectOfType<UIManager>();
    EXPECT_EQ(ErrorsContaining("has no Animator"), 1u) << ::testing::PrintToString(Errors());
    // The counts 1, 0, 0, 0 fix the order of the set-up: the tap button is bound first, then the
    // distance animator is fetched, and only after that come the reward and restart buttons.
    EXPECT_EQ(ui.tapToStartPanel.tapToPlayButton->onClick.ListenerCount(), 1u) << "bound before the stop";
    EXPECT_EQ(ui.levelRewardPanel.levelRewardButton->onClick.ListenerCount(), 0u);
    EXPECT_EQ(ui.levelRewardPanel.levelRewardX3Button->onClick.ListenerCount(), 0u);
    EXPECT_EQ(ui.levelLosePanel.levelLoseRestartButton->onClick.ListenerCount(), 0u);
}

TEST_F(UIManagerTest, TapToStartShowsAndHidesByItsStateMachine) {
    UIManager& ui = LoadInterface();
    EXPECT_FALSE(ui.Screen().tapToStart);
    EXPECT_FALSE(ui.PressTapToPlay()) << "a hidden button cannot be pressed";
    ui.ShowTapToStartPanel();
    EXPECT_TRUE(ShowFlag(ui.tapToStartPanel));
    EXPECT_TRUE(ui.Screen().tapToStart);
    // Gives the show animation time to move on, so that the Idle state found below is the work of
    // the instant hide.
    RunSeconds(1);
    ui.HideTapToStartPanel(true);
    EXPECT_FALSE(ShowFlag(ui.tapToStartPanel));
    EXPECT_EQ(StateOf(AnimatorOf(ui.tapToStartPanel)), "Idle") << "an instant hide";
    EXPECT_FALSE(ui.PressTapToPlay());
}

TEST_F(UIManagerTest, HeadsUpDisplayOperations) {
    UIManager& ui = LoadInterface();
    log->Clear(); // what the operations log, without the load's report of the settings buttons
    auto& hud = ui.playerStatusPanel;

    // Mixed values, so that code applying one flag to both areas fails: here the settings area
    // must be hidden while the money area is shown.
    ui.SetPlayerStatsPanel(true, false, true, false);
    EXPECT_TRUE(ShowFlag(hud));
    EXPECT_FALSE(hud.settingsArea->ActiveSelf());
    EXPECT_TRUE(hud.moneyArea->ActiveSelf());
    ui.SetPlayerStatsPanel(true, true, true, true);
    EXPECT_TRUE(hud.settingsArea->ActiveSelf());
    // The panel is fully shown before it is hidden, otherwise an Idle state would say little about
    // the hide.
    RunSeconds(1);
    ui.SetPlayerStatsPanel(false, false, false, false);
    EXPECT_EQ(StateOf(AnimatorOf(hud)), "Idle") << "the display hides instantly";
    EXPECT_FALSE(hud.moneyArea->ActiveSelf());
    EXPECT_FALSE(ui.Screen().playerStats);

    // A leftover value is planted so that the zero read after showing must come from
    // ShowSpeedSlider.
    hud.speedSlider->SetValue(0.7f);
    ui.ShowSpeedSlider();
    EXPECT_TRUE(Active(*hud.speedSlider));
    EXPECT_FLOAT_EQ(hud.speedSlider->Value(), 0) << "shown from zero";
    ui.SetSpeedSliderValue(0.4f);
    EXPECT_FLOAT_EQ(ui.Screen().speedSliderValue, 0.4f);
    ui.HideSpeedSlider();
    EXPECT_FALSE(Active(*hud.speedSlider));

    ui.ShowBrakingSlider(0.25f);
    EXPECT_TRUE(Active(*hud.brakingSlider));
    EXPECT_FLOAT_EQ(hud.brakingSlider->Value(), 0.25f);
    // A negative value goes in, but the test asks only that Screen() agrees with the slider.
    // Whatever range the slider keeps, the report must follow the stored value and not the
    // argument.
    ui.UpdateBrakingSliderValue(-0.5f);
    EXPECT_FLOAT_EQ(ui.Screen().brakingSliderValue, hud.brakingSlider->Value());
    ui.HideBrakingSlider();
    EXPECT_FALSE(Active(*hud.brakingSlider));
    ui.HideBrakingSlider();
    EXPECT_FALSE(Active(*hud.brakingSlider)) << "hiding a hidden slider does nothing";

    ui.ShowHoldToBrakePanel();
    EXPECT_TRUE(ui.Screen().holdToBrake);
    ui.HideHoldToBrakePanel();
    EXPECT_FALSE(ui.Screen().holdToBrake);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list. The check relies on the log having been cleared after the load.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(UIManagerTest, TapHintRunsTheSpawnerAndLeavesTheHintImage) {
    UIManager& ui = LoadInterface();
    Ref<TapSpawner> spawner = TapSpawner::Instance();
    ASSERT_TRUE(spawner);
    // The image's state is remembered instead of assumed, so the asset may ship it shown or
    // hidden; the hint calls just have to leave it alone.
    const bool imageShown = Active(*ui.playerStatusPanel.tapToAccelerate);
    EXPECT_FALSE(spawner->IsEnabled());
    ui.ShowTapToAcceleratePanel();
    EXPECT_TRUE(spawner->IsEnabled());
    EXPECT_TRUE(ui.Screen().tapToAccelerate);
    ui.HideTapToAcceleratePanel();
    EXPECT_FALSE(spawner->IsEnabled());
    EXPECT_EQ(Active(*ui.playerStatusPanel.tapToAccelerate), imageShown);

    // Without a spawner in the scene the hint is simply not shown.
    DestroyImmediate(&spawner->gameObject());
    // The call has to cope with the spawner gone, and Screen() must not claim a hint that nobody
    // draws.
    ui.ShowTapToAcceleratePanel();
    EXPECT_FALSE(ui.Screen().tapToAccelerate);
}

TEST_F(UIManagerTest, DistanceTextRoundsUpToWholeUnits) {
    struct Case {
        float distance;
        const char* text;
    };
    // The rounding is a ceiling, not to the nearest: 12.2 gives 13m and 0.01 gives 1m, while the
    // whole values 13, 3 and 0 stay as they are and do not move up by one.
    for (const Case& c : {Case{12.2f, "13m"}, Case{13, "13m"}, Case{0, "0m"}, Case{0.01f, "1m"},
                          Case{3, "3m"}, Case{149.5f, "150m"}}) {
        SCOPED_TRACE(c.distance);
        // DistanceText is static and needs no manager, so these cases run before the interface is
        // loaded.
        EXPECT_EQ(UIManager::DistanceText(c.distance), c.text);
    }

    UIManager& ui = LoadInterface();
    Text& label = *ui.playerStatusPanel.distanceText;
    Animator& badge = *ui.distanceTextPanelAnimator;
    // Setting and showing are separate steps: this call changes the label alone, whereas
    // ShowDistanceText writes the label and raises the flag as well.
    ui.SetDistanceToFallAndShowText(4.5f);
    EXPECT_EQ(label.text, "5m");
    EXPECT_FALSE(badge.GetBool("IsShow")) << "writing the text does not show it";
    ui.ShowDistanceText(12.2f);
    EXPECT_EQ(label.text, "13m");
    EXPECT_TRUE(badge.GetBool("IsShow"));
    EXPECT_TRUE(ui.Screen().distanceTextShown);
    ui.HideDistanceText();
    EXPECT_FALSE(badge.GetBool("IsShow"));
    EXPECT_EQ(label.text, "13m") << "hiding keeps the text";
}

TEST_F(UIManagerTest, RoundIconsShowTheMatchLength) {
    struct Case {
        int rounds;
        int shown;
    };
    UIManager& ui = LoadInterface();
    EXPECT_FALSE(ui.IsRoundsInited());
    // The count is held between 1 and 5: 0 rounds still show one icon and 7 show five. The drop
    // from five icons to two at the end checks that icons shown by an earlier call are hidden
    // again.
    for (const Case& c : {Case{0, 1}, Case{3, 3}, Case{5, 5}, Case{7, 5}, Case{2, 2}}) {
        SCOPED_TRACE(c.rounds);
        ui.InitRoundsUI(c.rounds);
        EXPECT_TRUE(ui.IsRoundsInited());
        // Fatal, because the loop below indexes five entries. Repeating it after every call also
        // shows that a second InitRoundsUI does not append the icons again.
        ASSERT_EQ(ui.roundsImages.size(), 5u);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Active(*ui.roundsImages[static_cast<size_t>(i)]), i < c.shown) << "icon " << i;
        EXPECT_EQ(ui.Screen().visibleRoundIcons, c.shown);
    }
    // The list is zero-based while the panel's fields count from one, so index 0 is round_1 and
    // index 4 is round_5.
    EXPECT_EQ(ui.roundsImages[0].Get(), ui.roundsResultsPanel.round_1.Get());
    EXPECT_EQ(ui.roundsImages[4].Get(), ui.roundsResultsPanel.round_5.Get());
}

TEST_F(UIManagerTest, RoundResultsSetTheirIconsAndResetToTheDefault) {
    ExpectError("UIManager.SetRoundResultUI(0): the round icons are not set up (InitRoundsUI has not run)");
    UIManager& ui = LoadInterface();
    // If two of these were null, the sprite comparisons below could pass without any icon having
    // been set.
    ASSERT_TRUE(ui.winSprite && ui.drawSprite && ui.loseSprite && ui.defaultSprite);
    ui.SetRoundResultUI(0, Result::WIN);
    EXPECT_EQ(ErrorsContaining("InitRoundsUI has not run"), 1u) << "no icons to mark before they are set up";

    ui.InitRoundsUI(3);
    // Puts the icons into a known state, so that icon 3, which gets no result, can be expected to
    // hold the default sprite.
    ui.ResetRoundUI();
    ui.SetRoundResultUI(0, Result::WIN);
    ui.SetRoundResultUI(1, Result::LOSS);
    ui.SetRoundResultUI(2, Result::DRAW);
    // Index 6 lies past the end and lands on the last icon, index 4. The next call combines an
    // index below zero with a value that is none of the three results; icon 0, the nearest one,
    // must keep its win sprite.
    ui.SetRoundResultUI(6, Result::WIN);
    ui.SetRoundResultUI(-2, static_cast<Result>(7));
    EXPECT_EQ(ui.roundsImages[0]->sprite, ui.winSprite) << "an unknown result changes nothing";
    EXPECT_EQ(ui.roundsImages[1]->sprite, ui.loseSprite);
    EXPECT_EQ(ui.roundsImages[2]->sprite, ui.drawSprite);
    EXPECT_EQ(ui.roundsImages[3]->sprite, ui.defaultSprite);
    EXPECT_EQ(ui.roundsImages[4]->sprite, ui.winSprite) << "round 6 marks the fifth icon";
    // As Screen() reports them, a win is 2, a loss 0 and a draw 1. The calls above were win, loss,
    // draw, nothing and a win moved onto index 4, hence 2, 0, 1, default, 2.
    const std::array<int, 5> expected{2, 0, 1, UIManager::kDefaultIcon, 2};
    EXPECT_EQ(ui.Screen().roundIcons, expected);

    ui.ResetRoundUI();
    for (const Ref<Image>& icon : ui.roundsImages)
        EXPECT_EQ(icon->sprite, ui.defaultSprite);
    EXPECT_EQ(ui.Screen().roundIcons[0], UIManager::kDefaultIcon);
}

TEST_F(UIManagerTest, LevelRewardWindowOffersThePlainButtonAfterTheDelay) {
    UIManager& ui = LoadInterface();
    Ref<MainData> data = MainData::Instance();
    // The stored level counts from zero and the title from one, so 3 is shown as LEVEL 4.
    data->currentLevel = 3;
    auto& reward = ui.levelRewardPanel;
    // The upgrades are opened first so that the reward window has something to close.
    ui.ShowUpgradePanel();
    RunSeconds(1);
    ASSERT_TRUE(ShowFlag(ui.upgradesPanel));

    ui.ShowLevelRewardPanel(3);
    EXPECT_TRUE(ShowFlag(reward));
    EXPECT_EQ(reward.levelRewardTitleText->text, "LEVEL 4");
    // The expected text comes from the same reward value and formatter, so the test survives a
    // change of the reward formula. The next check keeps two empty strings from passing as equal.
    EXPECT_EQ(reward.levelRewardMoneyText->text, GenericUI::FormatMoney(data->GetLevelRewardValue()));
    EXPECT_FALSE(reward.levelRewardMoneyText->text.empty());
    EXPECT_FALSE(Active(*reward.levelRewardButton));
    EXPECT_FALSE(ShowFlag(ui.upgradesPanel));
    EXPECT_EQ(StateOf(AnimatorOf(ui.upgradesPanel)), "Idle") << "the upgrades vanish at once";
    EXPECT_FALSE(ui.roundsResultsPanel.results->ActiveSelf());

    // Checks sit just before and after each step, counted from the showing: at 0.25 s there are no
    // round icons, at 0.35 s they are there; at 2.85 s there is no plain button, at 3.05 s there
    // is.
    RunSeconds(0.25f);
    EXPECT_FALSE(ui.roundsResultsPanel.results->ActiveSelf());
    RunSeconds(0.1f);
    EXPECT_TRUE(ui.roundsResultsPanel.results->ActiveSelf()) << "the round icons after 0.3 s";
    RunSeconds(2.5f);
    EXPECT_FALSE(Active(*reward.levelRewardButton)) << "the tripling button is offered alone at first";
    EXPECT_FALSE(ui.PressLevelReward());
    RunSeconds(0.2f);
    EXPECT_TRUE(Active(*reward.levelRewardButton)) << "the plain button after 3 s";
    EXPECT_TRUE(ui.Screen().levelRewardButton);
    EXPECT_EQ(ui.Screen().levelRewardTitle, "LEVEL 4");

    // Hiding also takes down the round icons, which the window brought up itself.
    ui.HideLevelRewardPanel(true);
    EXPECT_EQ(StateOf(AnimatorOf(reward)), "Idle");
    EXPECT_FALSE(ui.roundsResultsPanel.results->ActiveSelf());
    EXPECT_FALSE(ui.Screen().levelReward);
    EXPECT_FALSE(ui.PressLevelReward()) << "a closed window's button cannot be pressed";
}

TEST_F(UIManagerTest, RewardTakenEarlyKeepsThePlainButtonHidden) {
    UIManager& ui = LoadInterface();
    ui.ShowLevelRewardPanel(3);
    RunSeconds(1);
    ui.HideLevelRewardPanel(true);
    // Reaches 4 s after the showing, well past the 3 s delay, so a button step that survived the
    // hide would have run by now.
    RunSeconds(3);
    EXPECT_FALSE(Active(*ui.levelRewardPanel.levelRewardButton));

    // Each showing schedules its steps anew and hides the button again first.
    ui.ShowLevelRewardPanel(0.5f);
    // The argument is the delay in seconds: with 0.5 the button is still hidden at once and
    // visible after 0.6 s.
    EXPECT_FALSE(Active(*ui.levelRewardPanel.levelRewardButton));
    RunSeconds(0.6f);
    EXPECT_TRUE(Active(*ui.levelRewardPanel.levelRewardButton));
    // The button is visible at this moment from the previous showing, so finding it hidden
    // afterwards proves that the new call hides it.
    ui.ShowLevelRewardPanel(3);
    EXPECT_FALSE(Active(*ui.levelRewardPanel.levelRewardButton));
}

TEST_F(UIManagerTest, GameOverWindowHidesTheUpgradesAnimatedAndShowsTheRounds) {
    UIManager& ui = LoadInterface();
    ui.ShowUpgradePanel();
    RunSeconds(1);
    ui.ShowGameOverPanel();
    EXPECT_TRUE(ShowFlag(ui.levelLosePanel));
    EXPECT_TRUE(ui.Screen().levelLose);
    EXPECT_FALSE(ShowFlag(ui.upgradesPanel));
    // No frame has run since the call, so the machine is still where the shown panel left it. The
    // level reward window differs here: it sends the upgrades to Idle at once.
    EXPECT_NE(StateOf(AnimatorOf(ui.upgradesPanel)), "Idle") << "the upgrades play their hide animation";
    RunSeconds(0.35f);
    EXPECT_TRUE(ui.roundsResultsPanel.results->ActiveSelf());

    ui.HideGameOverPanel();
    EXPECT_FALSE(ShowFlag(ui.levelLosePanel));
    EXPECT_NE(StateOf(AnimatorOf(ui.levelLosePanel)), "Idle") << "not an instant hide";
    EXPECT_FALSE(ui.roundsResultsPanel.results->ActiveSelf());
    // The press is refused straight after the hide, although the closing animation is still under
    // way, so a late tap cannot restart the round.
    EXPECT_FALSE(ui.PressRestart());
}

TEST_F(UIManagerTest, UpgradePanelShowsAndHides) {
    UIManager& ui = LoadInterface();
    ui.ShowUpgradePanel();
    EXPECT_TRUE(ui.Screen().upgrades);
    RunSeconds(1);
    // The argument chooses an instant hide: false leaves the animation to play out, true puts the
    // machine into Idle within the call.
    ui.HideUpgradePanel(false);
    EXPECT_FALSE(ui.Screen().upgrades);
    EXPECT_NE(StateOf(AnimatorOf(ui.upgradesPanel)), "Idle");
    // Shown again while the previous hide has barely begun, so the panel must also recover from an
    // unfinished hide.
    ui.ShowUpgradePanel();
    RunSeconds(1);
    ui.HideUpgradePanel(true);
    EXPECT_EQ(StateOf(AnimatorOf(ui.upgradesPanel)), "Idle");
}

TEST_F(UIManagerTest, HooksOnlyTrace) {
    UIManager& ui = LoadInterface();
    UIManager::isDebug = true;
    struct Case {
        std::function<void()> call;
        const char* line;
    };
    const std::vector<Case> cases{
        {[&] { ui.ShowTutorial(); }, "Show Tutorial Panel"},
        {[&] { ui.HideTutorial(); }, "Hide Tutorial Panel"},
        {[&] { ui.UpdateCurrentLevel(4); }, "UpdateCurrentLevel"},
        {[&] { ui.ActivateVibrationSprite(true); }, "ActivateVibrationSprite True"},
        {[&] { ui.ActivateVibrationSprite(false); }, "ActivateVibrationSprite False"},
        {[&] { ui.ShowOfflineBonusPanel(); }, "ShowOfflineBonusPanel"},
        {[&] { ui.HideOfflineBonusPanel(); }, "HideOfflineBonusPanel"},
        {[&] { ui.SetPlayerStatsPanel(true, false, true, false); }, "SetPlayerStatsPanel True,False,True"},
        {[&] { ui.HideSpeedSlider(); }, "HideSpeedSlider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        log->Clear();
        c.call();
        // Exactly one line shows that the call logs once and causes no further output. It is fatal
        // because the next check reads the first line.
        ASSERT_EQ(Lines().size(), 1u);
        // The closing tag right after the text pins where the message ends: UpdateCurrentLevel(4)
        // must not print its level, and SetPlayerStatsPanel prints three of its four arguments.
        EXPECT_NE(Lines()[0].text.find(std::string("UIManager: ") + c.line + "</color>"), std::string::npos)
            << Lines()[0].text;
    }
    UIManager::isDebug = false;
    log->Clear();
    ui.ShowTutorial();
    ui.ShowSpeedSlider();
    EXPECT_TRUE(Lines().empty()) << "silent with the switch off";
}

TEST_F(UIManagerTest, TheStatsPanelShowsTheRoundRowForTheMatch) {
    UIManager& ui = LoadInterface();
    // All four arguments change together, so this shows that the round row follows the call both
    // ways, not which argument governs it.
    for (bool shown : {true, false}) {
        ui.SetPlayerStatsPanel(shown, shown, shown, shown);
        EXPECT_EQ(ui.Screen().roundsResults, shown);
    }
}

TEST_F(UIManagerTest, HearsTheMainDataEvents) {
    UIManager& ui = LoadInterface();
    UIManager::isDebug = true;
    Ref<MainData> data = MainData::Instance();
    // The manager is never called directly here; its trace line can only come from its
    // subscription to the main data.
    data->IncreaceLevel();
    EXPECT_EQ(InfoContaining("UIManager: UpdateCurrentLevel").size(), 1u);
    data->OnHideOfflineBonusPanelEvent().Invoke();
    EXPECT_EQ(InfoContaining("UIManager: HideOfflineBonusPanel").size(), 1u);

    // A removed manager stops listening.
    log->Clear();
    // The component is gone at once, so ui must not be used past this point. The main data lives
    // on and still raises both events, and a listener left behind would be run on a destroyed
    // manager.
    DestroyImmediate(&ui);
    data->IncreaceLevel();
    data->OnHideOfflineBonusPanelEvent().Invoke();
    // The debug switch is still on, so a manager that heard the events would have logged them;
    // with it off an empty log would prove nothing.
    EXPECT_TRUE(InfoContaining("UIManager").empty());
}

TEST_F(UIManagerTest, SecondManagerRemovesItselfSilently) {
    UIManager& ui = LoadInterface();
    GameObject& other = Create("OtherUI");
    other.AddComponent<UIManager>();
    // The frame gives the duplicate time to be removed. The whole object must go, not just the
    // component, while the first manager stays the instance.
    RunFrames(1);
    EXPECT_EQ(GameObject::Find("OtherUI"), nullptr);
    EXPECT_EQ(UIManager::Instance().Get(), &ui);
    EXPECT_TRUE(InfoContaining("Destroying").empty());
}

TEST_F(UIManagerTest, UpgradeSystemReachesTheUpgradesPanel) {
    ExpectError("The upgrade button MainCanvas/UpgradesPanel/Content/Window/Horizontal has no Button, so it "
                "cannot be pressed");
    UIManager& ui = LoadInterface();
    const UpgradePanelLink& link = UpgradeSystem::PanelLink();
    // Fatal, because everything below goes through these entries. They are how the upgrade system
    // finds buttons, attaches clicks and opens the panel.
    ASSERT_TRUE(link.button && link.addClickListener && link.setPanelActive);
    auto& panel = ui.upgradesPanel;
    // The link knows the upgrades by number: 0 is amount, 1 is move and 2 is earnings. A swapped
    // pair would sell the wrong upgrade.
    EXPECT_EQ(link.button(0).Get(), &panel.amountUpgradeButton->gameObject());
    EXPECT_EQ(link.button(1).Get(), &panel.moveUpgradeButton->gameObject());
    EXPECT_EQ(link.button(2).Get(), &panel.earningsUpgradeButton->gameObject());

    // The first argument shows or hides, the second asks for an instant change, which is why the
    // hide below is in Idle without any frame in between.
    link.setPanelActive(true, false);
    EXPECT_TRUE(ShowFlag(panel));
    RunSeconds(1);
    link.setPanelActive(false, true);
    EXPECT_EQ(StateOf(AnimatorOf(panel)), "Idle");

    int clicks = 0;
    link.addClickListener(panel.moveUpgradeButton->gameObject(), [&] { ++clicks; });
    panel.moveUpgradeButton->Press();
    EXPECT_EQ(clicks, 1);
    // The row holding the buttons is not a button itself, so attaching a click is reported as an
    // error instead of being dropped silently.
    link.addClickListener(*panel.horizontal, [&] { ++clicks; });
    EXPECT_EQ(ErrorsContaining("has no Button"), 1u);

    // Each upgrade button's look switcher is the one the upgrade system drives.
    auto* outlook =
        dynamic_cast<OutlookSwitch*>(panel.amountUpgradeButton->gameObject().GetComponent<ButtonOutlook>());
    // The cast gives null both when the button has no ButtonOutlook and when that component is no
    // OutlookSwitch.
    ASSERT_NE(outlook, nullptr);
    outlook->SetOutlook(0, true);
    outlook->ChangeCurrentOutlookText(0, "1.25k");
    EXPECT_EQ(panel.amountUpgradeCostText->text, "1.25k");
}

TEST_F(UIManagerTest, PausePanelResumesAndQuitsThroughItsButtons) {
    UIManager& ui = LoadInterface();
    RunFrames(1);
    Ref<PausePanel> panel = PausePanel::Current();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->IsShown()) << "hidden until the player pauses";
    EXPECT_FALSE(ui.PressPauseResume());
    EXPECT_FALSE(ui.PressPauseQuit());

    panel->Show();
    EXPECT_TRUE(panel->IsShown());
    // Resuming closes the panel and leaves a request for the game to pick up. Taking it also
    // clears it, so one press resumes once.
    ASSERT_TRUE(ui.PressPauseResume());
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(panel->TakeResumeRequest());
    EXPECT_FALSE(panel->TakeResumeRequest()) << "taken once";
    EXPECT_FALSE(engine->QuitRequested());

    // By pointer, as the paused game takes it: no game frames, the event system's step alone.
    EventSystem* events = EventSystem::Current();
    ASSERT_NE(events, nullptr);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the button's centre: (100, 50) and
    // (300, 150) give (200, 100). A click takes two steps at the same point, a press and then a
    // release.
    auto tap = [&](const Ref<Button>& button) {
        auto c = button->gameObject().GetComponent<RectTransform>()->GetWorldCorners();
        Vector2 at = (Vector2(c[0]) + Vector2(c[2])) * 0.5f;
        events->ProcessPointer({at, true, true, false});
        events->ProcessPointer({at, false, false, true});
    };
    panel->Show();
    tap(panel->resumeButton);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(panel->TakeResumeRequest());

    // The earlier resume request has been taken already, so the last check would notice if
    // quitting left a new one.
    panel->Show();
    tap(panel->quitButton);
    EXPECT_TRUE(engine->QuitRequested());
    EXPECT_FALSE(panel->TakeResumeRequest());
}

} // namespace
} // namespace ec::test
