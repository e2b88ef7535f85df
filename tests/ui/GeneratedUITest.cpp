/*
 * Checks that GeneratedUI links its panel records to scene objects by name and that the panels
 * show and hide as intended. The first fixture loads a small scene with deliberate gaps and links
 * it before handing it over, so its tests can look at bindings, at reports of missing controls,
 * and at both ways of showing a panel: by scale without an animator, by state machine with one.
 * The second fixture loads the real interface templates, where every named control must bind, and
 * checks the wiring between them. A small visitor run through Reflect lists the fields of a record
 * that stayed empty.
 */
#include "ui/GeneratedUI.h"

#include "AllTypes.h"
#include "InterfaceTest.h"
#include "toolkit/TapSpawner.h"
#include "ui/ButtonOutlook.h"
#include "ui/VibrationButton.h"

namespace ec::test {
namespace {

// The names of a record's reference fields that are empty.
struct UnboundFields {
    std::vector<std::string> names;
    // Accepts whatever field type Reflect passes, as long as it can be tested with "!". Names are
    // added in the order of the record's Reflect, so a result can be compared as a whole list.
    template <class F>
    void Field(const char* name, F& field) {
        if (!field)
            names.emplace_back(name);
    }
    // Does nothing, but must exist so that a Reflect that also announces methods compiles with
    // this visitor.
    template <class M>
    void Method(const char*, M) {}
};

template <class Record>
std::vector<std::string> Unbound(Record& record) {
    UnboundFields v;
    record.Reflect(v);
    return v.names;
}

// Starts at the parent, so an object does not count as being below itself. Any ancestor with
// exactly this name is enough, however far up.
bool IsBelow(const GameObject& go, const std::string& ancestorName) {
    for (const GameObject* up = go.Parent(); up; up = up->Parent())
        if (up->name == ancestorName)
            return true;
    return false;
}

class GeneratedUITest : public InterfaceTest {
protected:
    // A small interface: the tap-to-start panel without an animator (its label is missing) and the status
    // panel with one; both have a "Background". The level-lost panel has only its root.
    GeneratedUI& LoadSmallInterface() {
        // "TapToPlayText" is a root object next to the canvas. Its name matches a control of the
        // tap-to-start panel, so leaving it unbound shows that the search stays inside the panel.
        LoadScene(R"({"objects": [
            {"name": "MainCanvas", "components": [{"component": "RectTransform"}, {"component": "Canvas"}],
             "children": [
                {"name": "TapToStartPanel", "components": [{"component": "RectTransform"}], "children": [
                    {"name": "Window", "components": [{"component": "RectTransform"}], "children": [
                        {"name": "Background", "components": [{"component": "RectTransform"},
                                                              {"component": "Image"}]},
                        {"name": "TapToPlayButton", "components": [{"component": "RectTransform"},
                            {"component": "Image"}, {"component": "Button"}]}]}]},
                {"name": "PlayerStatusPanel", "components": [{"component": "RectTransform"},
                                                            {"component": "Animator"}], "children": [
                    {"name": "Hud", "components": [{"component": "RectTransform"}], "children": [
                        {"name": "Background", "components": [{"component": "RectTransform"},
                                                              {"component": "Image"}]}]}]},
                {"name": "LevelLosePanel", "components": [{"component": "RectTransform"}], "children": [
                    {"name": "Window", "components": [{"component": "RectTransform"}]}]}]},
            {"name": "TapToPlayText", "components": [{"component": "RectTransform"}, {"component": "Text"}]}
        ]})");
        // Added before LinkAll, which looks the controls up by name.
        AddCollector();
        GeneratedUI& ui = Create("UI").AddComponent<GeneratedUI>();
        GameObject* status = GameObject::Find("MainCanvas/PlayerStatusPanel");
        // The scene text gives the Animator no controller; this one supplies the states Idle, Show
        // and Hide and the parameter "IsShow" used by the animation test.
        status->GetComponent<Animator>()->controller = PanelController();
        ui.LinkAll();
        return ui;
    }
};

TEST_F(GeneratedUITest, BindsEachControlWithinItsOwnPanelAndReportsWhatIsMissing) {
    GeneratedUI& ui = LoadSmallInterface();
    // The full paths are needed to tell the two objects called "Background" apart.
    GameObject* tapBackground = GameObject::Find("MainCanvas/TapToStartPanel/Window/Background");
    GameObject* hudBackground = GameObject::Find("MainCanvas/PlayerStatusPanel/Hud/Background");
    EXPECT_EQ(ui.canvas.Get(), GameObject::Find("MainCanvas"));
    EXPECT_EQ(ui.tapToStartPanel.current.Get(), GameObject::Find("MainCanvas/TapToStartPanel"));
    EXPECT_EQ(&ui.tapToStartPanel.background->gameObject(), tapBackground);
    EXPECT_EQ(&ui.playerStatusPanel.background->gameObject(), hudBackground);
    EXPECT_TRUE(ui.playerStatusPanel.currentAnimator);
    EXPECT_FALSE(ui.tapToStartPanel.currentAnimator);
    EXPECT_FALSE(ui.tapToStartPanel.tapToPlayText) << "the label lies outside the panel";

    EXPECT_TRUE(Logged("Cant init tapToPlayText"));
    EXPECT_TRUE(Logged("TapToStartPanel: No panel animator found"));
    EXPECT_FALSE(Logged("PlayerStatusPanel: No panel animator found"));
    // From here on the controls come from panels or branches that the small scene lacks. Each gap
    // is reported under its field name, numbered ones such as round_5 included.
    EXPECT_TRUE(Logged("Cant init distanceText"));
    EXPECT_TRUE(Logged("Cant init levelRewardTitleText_2"));
    EXPECT_TRUE(Logged("Cant init round_5"));
    EXPECT_TRUE(Logged("Cant init giftCounterMainUIText"));
    EXPECT_TRUE(Logged("Cant init current panel")) << "the panels that are not there at all";
    EXPECT_FALSE(Logged("Cant init canvas"));

    // A second pass fills only what is missing.
    log->Clear();
    // The log was just emptied, so the message found below shows that the second pass tried the
    // missing label again.
    ui.LinkAll();
    EXPECT_EQ(&ui.tapToStartPanel.background->gameObject(), tapBackground);
    EXPECT_TRUE(Logged("Cant init tapToPlayText"));
}

TEST_F(GeneratedUITest, PanelWithoutAnimatorScalesWithinTheCall) {
    GeneratedUI& ui = LoadSmallInterface();
    // In each panel of the small scene the first child is the part that gets scaled; the panel's
    // root object itself is not checked for scale.
    Transform& window = ui.tapToStartPanel.current->transform().GetChild(0);
    Transform& background = ui.tapToStartPanel.background->transform();
    // Both values must give the same result, since there is no animation to skip. No frame runs
    // between a call and its check, so the scale has to change inside the call.
    for (bool instant : {false, true}) {
        ui.tapToStartPanel.SetPanelActive(false, instant);
        EXPECT_EQ(window.LocalScale(), Vec3::zero);
        // The background lies inside the window, but a local scale does not take over the
        // parent's. Zero here means that the background was scaled separately.
        EXPECT_EQ(background.LocalScale(), Vec3::zero) << "the background is scaled with the panel";
        ui.tapToStartPanel.SetPanelActive(true, instant);
        EXPECT_EQ(window.LocalScale(), Vec3::one);
        EXPECT_EQ(background.LocalScale(), Vec3::one);
    }
    // Records other than the two with a background scale their first child only.
    Transform& loseWindow = ui.levelLosePanel.current->transform().GetChild(0);
    ui.levelLosePanel.SetPanelActive(false, false);
    EXPECT_EQ(loseWindow.LocalScale(), Vec3::zero);
}

TEST_F(GeneratedUITest, AnimatedPanelShowsByParameterAndJumpsToIdleOnInstantHide) {
    GeneratedUI& ui = LoadSmallInterface();
    Animator& a = *ui.playerStatusPanel.currentAnimator;
    Transform& hud = ui.playerStatusPanel.current->transform().GetChild(0);

    // Even with the instant flag, showing only sets "IsShow"; the state machine follows on the
    // next frame, which is why the state is checked before and after RunFrames.
    ui.playerStatusPanel.SetPanelActive(true, true);
    EXPECT_TRUE(a.GetBool("IsShow"));
    EXPECT_EQ(StateOf(a), "Idle") << "showing never forces a state";
    RunFrames(1);
    EXPECT_EQ(StateOf(a), "Show");

    ui.playerStatusPanel.SetPanelActive(false, false);
    EXPECT_FALSE(a.GetBool("IsShow"));
    EXPECT_EQ(StateOf(a), "Show") << "the hide animation is left to play";
    RunFrames(1);
    EXPECT_EQ(StateOf(a), "Hide");

    ui.playerStatusPanel.SetPanelActive(true, false);
    // Gives the state machine time to leave Hide and come back to Show. The ASSERT stops the test
    // otherwise, because the jump to Idle proves something only when it starts from Show.
    RunFrames(70);
    ASSERT_EQ(StateOf(a), "Show");
    // No frame runs before the next check, so the state must already have been changed by this
    // call.
    ui.playerStatusPanel.SetPanelActive(false, true);
    EXPECT_EQ(StateOf(a), "Idle") << "an instant hide rests in Idle at once";
    EXPECT_FALSE(a.GetBool("IsShow"));
    EXPECT_EQ(hud.LocalScale(), Vec3::one) << "the animated path does not scale";
}

TEST_F(GeneratedUITest, AuthoringOperationsScaleAndPlaceEveryBoundPanel) {
    GeneratedUI& ui = LoadSmallInterface();
    Transform& tapWindow = ui.tapToStartPanel.current->transform().GetChild(0);
    Transform& hud = ui.playerStatusPanel.current->transform().GetChild(0);
    // Unlike SetPanelActive, which scales to zero on all three axes, this leaves z at 1, and it
    // also scales the panel that has an animator. Many panel records are unbound in the small
    // scene, so the call has to get past those too.
    ui.HideAllUI();
    EXPECT_EQ(tapWindow.LocalScale(), Vector3(0, 0, 1)) << "z stays 1";
    EXPECT_EQ(hud.LocalScale(), Vector3(0, 0, 1));
    ui.ShowAllUI();
    EXPECT_EQ(tapWindow.LocalScale(), Vec3::one);
    EXPECT_EQ(hud.LocalScale(), Vec3::one);

    // Moves the panel away first; otherwise a position of zero afterwards would prove nothing.
    ui.tapToStartPanel.current->transform().SetLocalPosition({7, 8, 0});
    ui.PositionGameReady();
    EXPECT_EQ(ui.tapToStartPanel.current->transform().LocalPosition(), Vec3::zero);
}

// The interface content: every panel and control of the contract is present and bound by name.
class InterfaceContentTest : public InterfaceTest {
protected:
    // Runs in the constructor so that the types are known before a test body loads its scene.
    InterfaceContentTest() { RegisterAllTypes(); } // the game manager, upgrade system and effects it calls
};

TEST_F(InterfaceContentTest, MainCanvasBindsEveryNamedControl) {
    // The collector comes first: the canvas's UI manager binds the records when the scene is created.
    LoadScene(R"({"objects": [{"name": "Collector", "components": [{"component": "CollectorScript"}]},
                              {"name": "MainData", "components": [{"component": "MainData"}]},
                              {"name": "GameManager", "components": [{"component": "GameManager"}]},
                              {"name": "UpgradeSystem", "components": [{"component": "UpgradeSystem"}]},
                              {"name": "Effects", "components": [{"component": "EffectsManager"}]},
                              {"template": "ui/MainCanvas.json"}]})");
    GeneratedUI& ui = Create("UI").AddComponent<GeneratedUI>();
    ui.LinkAll();

    // The log is not cleared after the load, so a control that failed to bind while the scene was
    // created counts here as well.
    for (const LogLine& line : Lines())
        EXPECT_EQ(line.text.find("Cant init"), std::string::npos) << line.text;
    EXPECT_EQ(ui.canvas->name, "MainCanvas");

    // The side buttons are never shown or hidden as a panel (each button is switched on its own), and the
    // rounds row is shown by its "Results" object: these two need no animator. Every other panel is
    // animated.
    const std::vector<std::string> noAnimator{"currentAnimator"};
    // Comparing the whole list shows two things at once: the animator is missing, and nothing else
    // is.
    EXPECT_EQ(Unbound(ui.sideBoostButtonPanel), noAnimator);
    EXPECT_EQ(Unbound(ui.roundsResultsPanel), noAnimator);
    EXPECT_TRUE(Unbound(ui.timeGiftPanel).empty());
    EXPECT_TRUE(Unbound(ui.rouletteWinPanel).empty());
    EXPECT_TRUE(Unbound(ui.tapToStartPanel).empty());
    EXPECT_TRUE(Unbound(ui.playerStatusPanel).empty());
    EXPECT_TRUE(Unbound(ui.levelRewardPanel).empty());
    EXPECT_TRUE(Unbound(ui.levelLosePanel).empty());
    EXPECT_TRUE(Unbound(ui.upgradesPanel).empty());

    // Same-named controls bind within their own panels.
    EXPECT_NE(ui.tapToStartPanel.background.Get(), ui.playerStatusPanel.background.Get());
    EXPECT_TRUE(IsBelow(ui.tapToStartPanel.background->gameObject(), "TapToStartPanel"));
    EXPECT_TRUE(IsBelow(ui.playerStatusPanel.background->gameObject(), "PlayerStatusPanel"));
    EXPECT_NE(ui.timeGiftPanel.claimText.Get(), ui.rouletteWinPanel.claimText.Get());
    EXPECT_TRUE(IsBelow(ui.timeGiftPanel.claimText->gameObject(), "TimeGiftPanel"));
    EXPECT_TRUE(IsBelow(ui.rouletteWinPanel.claimText->gameObject(), "RouletteWinPanel"));

    // Animated panels rest hidden in "Idle" and show through "IsShow".
    for (Animator* a : {ui.tapToStartPanel.currentAnimator.Get(), ui.playerStatusPanel.currentAnimator.Get(),
                        ui.levelRewardPanel.currentAnimator.Get(), ui.levelLosePanel.currentAnimator.Get(),
                        ui.upgradesPanel.currentAnimator.Get()}) {
        SCOPED_TRACE(a->gameObject().name);
        EXPECT_TRUE(a->HasState("Idle"));
        EXPECT_TRUE(a->HasParameter("IsShow"));
    }
    // The distance label's panel has a state machine of its own (the UI manager takes it).
    EXPECT_NE(ui.playerStatusPanel.distanceTextPanel->gameObject().GetComponent<Animator>(), nullptr);

    // Each upgrade button has its three looks, whose labels 0 and 1 are the price and the level.
    auto& up = ui.upgradesPanel;
    // Groups the linked button and labels of one upgrade so that the three upgrades share the same
    // checks. The pointers are borrowed from the panel's references.
    struct Card {
        Button* button;
        Text* cost;
        Text* level;
    };
    for (const Card& card :
         {Card{up.amountUpgradeButton.Get(), up.amountUpgradeCostText.Get(), up.amountUpgradeLevelText.Get()},
          Card{up.moveUpgradeButton.Get(), up.moveUpgradeCostText.Get(), up.moveUpgradeLevelText.Get()},
          Card{up.earningsUpgradeButton.Get(), up.earningsUpgradeCostText.Get(),
               up.earningsUpgradeLevelText.Get()}}) {
        SCOPED_TRACE(card.button->gameObject().name);
        auto* outlook = card.button->gameObject().GetComponent<ButtonOutlook>();
        // These are ASSERTs because the code below uses the pointer and indexes the lists; a
        // failure ends the whole test, not just this card.
        ASSERT_NE(outlook, nullptr);
        ASSERT_EQ(outlook->outlooks.size(), 3u);
        for (const ButtonOutlook::Outlook& look : outlook->outlooks) {
            ASSERT_EQ(look.texts.size(), 2u);
            // The same two label objects are expected in each of the three looks, so switching the
            // look restyles shared labels and does not swap in others.
            EXPECT_EQ(look.texts[0].Get(), card.cost);
            EXPECT_EQ(look.texts[1].Get(), card.level);
            EXPECT_NE(look.sprite, nullptr);
        }
        EXPECT_TRUE(card.cost->gameObject().ActiveInHierarchy()) << "the default look is the buyable one";
    }

    // The settings switch is wired to its buttons and drop-down.
    auto* vibration = ui.playerStatusPanel.settingsArea->GetComponent<VibrationButton>();
    ASSERT_NE(vibration, nullptr);
    EXPECT_EQ(vibration->button.Get(), ui.playerStatusPanel.settingsButton.Get());
    EXPECT_TRUE(vibration->buttonOn && vibration->buttonOff);
    // The component must drive the very animator that the panel record links as settingsAnimation,
    // not merely some animator.
    EXPECT_EQ(vibration->animator.Get(),
              ui.playerStatusPanel.settingsAnimation->gameObject().GetComponent<Animator>());
    // Without a fill rectangle, a slider has nothing to stretch as its value changes.
    EXPECT_TRUE(ui.playerStatusPanel.speedSlider->fillRect);
    EXPECT_TRUE(ui.playerStatusPanel.brakingSlider->fillRect);
}

TEST_F(InterfaceContentTest, TapHintPlacesEffectsThatRemoveThemselves) {
    LoadScene(R"({"objects": [{"template": "ui/TapHint.json"}]})");
    Ref<TapSpawner> spawner = TapSpawner::Instance();
    ASSERT_TRUE(spawner);
    // Placed effects become children of the spawner, so counting its children counts the effects
    // still alive.
    auto placed = [&] {
        return spawner->gameObject().Children().size();
    };
    spawner->StartSpawner();
    RunSeconds(0.5f);
    EXPECT_EQ(placed(), 2u) << "at once and after 0.4 s";
    // By 1.0 s a third effect has been placed at about 0.8 s. At most two may remain, so at least
    // one earlier effect must have removed itself.
    RunSeconds(0.5f);
    EXPECT_LE(placed(), 2u) << "each effect removes itself after it played";
    // With no new effects coming, one more second is enough for the remaining ones to finish and
    // leave the count at 0.
    spawner->StopSpawner();
    RunSeconds(1);
    EXPECT_EQ(placed(), 0u);
    EXPECT_TRUE(Errors().empty());
}

} // namespace
} // namespace ec::test
