/*
 * Turns the game flow's requests into changes on the bound panel records, and the player's clicks
 * into calls on the running game manager. Initialize has to bind the records before anything else,
 * because the listeners, the animator lookup and the later operations all go through them. The
 * round icons need InitRoundsUI as a step of their own before a result can be set. Event handlers
 * and delayed steps hold a Ref to the manager and test it when they run. Screen and the Press
 * functions look at the same records, so they go by what is actually up, not by a separately kept
 * state.
 */
#include "ui/UIManager.h"

#include "ads/AdvertisementPanel.h"
#include "economy/MainData.h"
#include "flow/GameManager.h"
#include "toolkit/BoolText.h"
#include "toolkit/CoroutineActions.h"
#include "toolkit/DLog.h"
#include "toolkit/TapSpawner.h"
#include "ui/GenericUI.h"
#include "ui/PausePanel.h"

#include <cmath>
#include <fmt/format.h>

namespace ec {

namespace {
// Takes ready-made texts. Callers that have to format a message test isDebug themselves first, so
// nothing is formatted while tracing is off.
void Trace(std::string_view text) {
    if (UIManager::isDebug)
        DLog::D<UIManager>(text);
}

// The buttons' listeners hold nothing: they reach the game manager of the scene that is running.
void OnTapToPlay() {
    GameManager::Instance()->OnClick_TapToStart();
}
void OnTakeReward() {
    // False asks for the plain reward; OnTakeRewardX3 passes true through the same call for the
    // tripled one.
    GameManager::Instance()->OnClick_LevelTakeReward(false);
}
void OnTakeRewardX3() {
    GameManager::Instance()->OnClick_LevelTakeReward(true);
}
void OnRestart() {
    GameManager::Instance()->OnClick_Restart();
}

// Whether a panel is up: its "IsShow" when it is animated, else its first child's scale. A panel that is
// not bound, or not in the hierarchy, is not up.
bool IsShown(const GeneratedPanel& panel) {
    GameObject* root = panel.current.Get();
    if (!root || !root->ActiveInHierarchy())
        return false;
    if (Animator* animator = panel.currentAnimator.Get())
        return animator->GetBool(GenericUI::kIsShow);
    // Without an animator, an x scale of 0 on the first child means closed. The child count is
    // tested first so that GetChild(0) is not asked of a root without children, which counts as
    // not shown.
    return root->transform().ChildCount() > 0 && root->transform().GetChild(0).LocalScale().x != 0;
}

bool IsActive(const GameObject* go) {
    return go && go->ActiveInHierarchy();
}

// Overload for bound controls: an unbound one counts as inactive, and so does one whose own flag
// is on but which sits under an inactive parent.
template <class C>
bool IsActive(const Ref<C>& control) {
    C* c = control.Get();
    return c && c->gameObject().ActiveInHierarchy();
}

// True only when the press was passed on to the button. The button's own state is all that is
// checked here; whether its window is open is for the caller to test.
bool Press(const Ref<Button>& button) {
    Button* b = button.Get();
    if (!b || !b->IsActiveAndEnabled() || !b->IsInteractable())
        return false;
    b->Press();
    return true;
}
} // namespace

void UIManager::Initialize() {
    // Has to come first: every record used below is still unbound until this has run.
    LinkAll();
    Trace("UIManager.DebugEnabled");
    tapToStartPanel.tapToPlayButton->onClick.AddListener(OnTapToPlay);

    Animator* distanceAnimator = playerStatusPanel.distanceTextPanel->gameObject().GetComponent<Animator>();
    if (!distanceAnimator)
        throw NullReferenceError("UIManager: the distance text panel " +
                                 playerStatusPanel.distanceTextPanel->gameObject().Path() +
                                 " has no Animator");
    distanceTextPanelAnimator = distanceAnimator;

    // The plain take button starts hidden; ShowLevelRewardPanel brings it up after its delay.
    levelRewardPanel.levelRewardButton->gameObject().SetActive(false);
    levelRewardPanel.levelRewardButton->onClick.AddListener(OnTakeReward);
    levelRewardPanel.levelRewardX3Button->onClick.AddListener(OnTakeRewardX3);
    levelLosePanel.levelLoseRestartButton->onClick.AddListener(OnRestart);
    SubscribeToMainData();
    SetEnabled(true);
}

// Without main data the manager simply stays unsubscribed: subscribedData is left empty, and
// OnDestroy then has nothing to remove.
void UIManager::SubscribeToMainData() {
    Ref<MainData> data = MainData::Instance();
    if (!data)
        return;
    // The handlers capture this Ref, not a bare pointer, so an event raised after the manager is
    // gone fails the test inside them and does nothing.
    Ref<UIManager> self = this;
    hideOfflineToken = data->OnHideOfflineBonusPanelEvent().Add([self] {
        if (self)
            self->HideOfflineBonusPanel();
    });
    levelChangedToken = data->OnLevelChangedEvent().Add([self](int32_t level) {
        if (self)
            self->UpdateCurrentLevel(level);
    });
    // Keeps the very instance that issued the two tokens, since they mean something only to its
    // events. OnDestroy removes them there and does not ask MainData::Instance() again.
    subscribedData = data;
}

void UIManager::OnDestroy() {
    // Empty when the subscription never happened or the main data went away first; in both cases
    // there is no handler left to take out.
    if (MainData* data = subscribedData.Get()) {
        data->OnHideOfflineBonusPanelEvent().Remove(hideOfflineToken);
        data->OnLevelChangedEvent().Remove(levelChangedToken);
    }
    subscribedData.Reset();
}

std::string UIManager::DistanceText(float distance) {
    // The value is already whole after ceil, so the format only drops the decimals and does no
    // rounding of its own: 12 stays "12m", while 12.01 gives "13m".
    return fmt::format("{:.0f}m", std::ceil(distance));
}

// ---- tap to start ----------------------------------------------------------------------------------------

void UIManager::ShowTapToStartPanel() {
    Trace("ShowTapToStartPanel");
    // The second argument is the instant flag, the one HideTapToStartPanel passes on from its
    // caller; false leaves the panel its normal opening.
    tapToStartPanel.SetPanelActive(true, false);
}

void UIManager::HideTapToStartPanel(bool isInstant) {
    Trace("HideTapToStartPanel");
    tapToStartPanel.SetPanelActive(false, isInstant);
}

// ---- heads-up display ------------------------------------------------------------------------------------

void UIManager::SetPlayerStatsPanel(bool isEnabled, bool isShowSettings, bool isShowMoney,
                                    bool isShowRounds) {
    if (isDebug)
        DLog::D<UIManager>(fmt::format("SetPlayerStatsPanel {0},{1},{2}", BoolText(isEnabled),
                                       BoolText(isShowSettings), BoolText(isShowMoney)));
    playerStatusPanel.SetPanelActive(isEnabled, true);
    // The areas are set whatever isEnabled is, so each call replaces the earlier choice completely
    // and a caller has to pass the full state it wants.
    playerStatusPanel.settingsArea->SetActive(isShowSettings);
    playerStatusPanel.moneyArea->SetActive(isShowMoney);
    // The match's round row stays in sight from the first race to the end of the match, between rounds
    // too; the end windows show it again themselves.
    roundsResultsPanel.results->SetActive(isShowRounds);
}

void UIManager::ShowSpeedSlider() {
    Trace("ShowSpeedSlider");
    // Reset before the object is activated, so the slider does not appear with the value left from
    // its last use.
    playerStatusPanel.speedSlider->SetValue(0);
    playerStatusPanel.speedSlider->gameObject().SetActive(true);
}

void UIManager::HideSpeedSlider() {
    Trace("HideSpeedSlider");
    playerStatusPanel.speedSlider->gameObject().SetActive(false);
}

void UIManager::SetSpeedSliderValue(float newValue) {
    Trace("SetSpeedSliderValue");
    playerStatusPanel.speedSlider->SetValue(newValue);
}

void UIManager::ShowBrakingSlider(float startValue) {
    Trace("ShowBrakingSlider");
    // Set before activation for the same reason as in ShowSpeedSlider, but from the caller's
    // starting value instead of 0.
    playerStatusPanel.brakingSlider->SetValue(startValue);
    playerStatusPanel.brakingSlider->gameObject().SetActive(true);
}

void UIManager::HideBrakingSlider() {
    Trace("HideBrakingSlider");
    GameObject& slider = playerStatusPanel.brakingSlider->gameObject();
    // Looks at the hierarchy, not at the slider's own flag: while a parent is inactive, the call
    // leaves that flag as it was.
    if (slider.ActiveInHierarchy())
        slider.SetActive(false);
}

void UIManager::UpdateBrakingSliderValue(float newValue) {
    Trace("UpdateBrakingSliderValue");
    playerStatusPanel.brakingSlider->SetValue(newValue);
}

void UIManager::ShowHoldToBrakePanel() {
    Trace("ShowHoldToBrakePanel");
    playerStatusPanel.holdToBrake->gameObject().SetActive(true);
}

void UIManager::HideHoldToBrakePanel() {
    Trace("HideHoldToBrakePanel");
    playerStatusPanel.holdToBrake->gameObject().SetActive(false);
}

void UIManager::ShowTapToAcceleratePanel() {
    Trace("ShowTapToAcceleratePanel");
    if (Ref<TapSpawner> spawner = TapSpawner::Instance())
        spawner->StartSpawner();
}

void UIManager::HideTapToAcceleratePanel() {
    Trace("HideTapToAcceleratePanel");
    if (Ref<TapSpawner> spawner = TapSpawner::Instance())
        spawner->StopSpawner();
}

void UIManager::ShowDistanceText(float distance) {
    Trace("ShowDistanceText");
    // The text is written before the panel is told to show, so it opens with the new distance.
    // Later updates go through SetDistanceToFallAndShowText, which leaves the animator alone.
    playerStatusPanel.distanceText->text = DistanceText(distance);
    distanceTextPanelAnimator->SetBool(GenericUI::kIsShow, true);
}

void UIManager::SetDistanceToFallAndShowText(float distance) {
    Trace("SetDistanceToFallAndShowText");
    playerStatusPanel.distanceText->text = DistanceText(distance);
}

void UIManager::HideDistanceText() {
    Trace("HideDistanceText");
    distanceTextPanelAnimator->SetBool(GenericUI::kIsShow, false);
}

// ---- round results ---------------------------------------------------------------------------------------

void UIManager::InitRoundsUI(int roundsCount) {
    Trace("InitRoundsUI");
    // A count of 0 becomes 1 and a count of 7 becomes 5. With 3, icons 0 to 2 are shown and icons
    // 3 and 4 are hidden.
    const int shown = Mathf::Clamp(roundsCount, 1, kMaxRounds);
    // The list is replaced as a whole, so running this again does not add duplicates. Index i
    // stands for round i + 1, the order SetRoundResultUI and Screen rely on.
    roundsImages = {roundsResultsPanel.round_1, roundsResultsPanel.round_2, roundsResultsPanel.round_3,
                    roundsResultsPanel.round_4, roundsResultsPanel.round_5};
    for (int i = 0; i < kMaxRounds; ++i) {
        GameObject& icon = roundsImages[static_cast<size_t>(i)]->gameObject();
        if (i >= shown)
            icon.SetActive(false);
        else if (!icon.ActiveSelf())
            icon.SetActive(true);
    }
    isRoundsInited = true;
}

void UIManager::SetRoundResultUI(int roundIndex, RoundSystem::RoundResult result) {
    Trace("SetRoundResultUI");
    // Out-of-range rounds land on the nearest end: -1 goes to icon 0 and 7 to icon 4.
    const auto index = static_cast<size_t>(Mathf::Clamp(roundIndex, 0, kMaxRounds - 1));
    // The clamped index is at most 4 and InitRoundsUI fills five entries, so after set-up this
    // test passes; it guards the indexing below against a list that is still empty.
    if (index >= roundsImages.size()) {
        Log::Errorf(
            "UIManager.SetRoundResultUI({}): the round icons are not set up (InitRoundsUI has not run)",
            roundIndex);
        return;
    }
    Image& icon = *roundsImages[index];
    // Screen recognises a result by the sprite assigned here, so a new result needs a case both
    // here and in IconOf.
    switch (result) {
    case RoundSystem::RoundResult::WIN:
        icon.sprite = winSprite;
        break;
    case RoundSystem::RoundResult::DRAW:
        icon.sprite = drawSprite;
        break;
    case RoundSystem::RoundResult::LOSS:
        icon.sprite = loseSprite;
        break;
    }
}

void UIManager::ResetRoundUI() {
    Trace("ResetRoundUI");
    // Only the sprites change; which icons are visible stays as InitRoundsUI left it. Before that
    // call the list is empty and the loop does nothing.
    for (const Ref<Image>& icon : roundsImages)
        icon->sprite = defaultSprite;
}

void UIManager::ShowRoundsResults() {
    Trace("ShowRoundsResults");
    // Switches the row as a whole. The icons keep their own active flags, so the row comes back
    // with the same number of rounds.
    roundsResultsPanel.results->SetActive(true);
}

void UIManager::HideRoundResult() {
    Trace("HideRoundResult");
    roundsResultsPanel.results->SetActive(false);
}

// ---- end-of-level windows and upgrades -------------------------------------------------------------------

void UIManager::ShowLevelRewardPanel(float showNoThanksDelay) {
    Trace("ShowLevelRewardPanel");
    levelRewardPanel.SetPanelActive(true, false);
    Ref<MainData> data = MainData::Instance();
    // The stored level counts from 0 and the title from 1: currentLevel 0 reads "LEVEL 1".
    levelRewardPanel.levelRewardTitleText->text = fmt::format("LEVEL {0}", data->currentLevel + 1);
    levelRewardPanel.levelRewardMoneyText->text = GenericUI::FormatMoney(data->GetLevelRewardValue());
    // Hidden again on every opening, because the previous window may have left it active;
    // otherwise the plain button would be there before the delay is over.
    levelRewardPanel.levelRewardButton->gameObject().SetActive(false);
    // The upgrades go at once here, while ShowGameOverPanel lets them close with their normal
    // transition.
    HideUpgradePanel(true);

    Ref<UIManager> self = this;
    CoroutineActions::ExecuteAction(kRoundsResultsDelay, [self] {
        if (self)
            self->ShowRoundsResults();
    });
    // The window hides by its state machine, not by deactivation: a window closed early (the tripled reward
    // taken) is one that is no longer shown, and its plain button stays hidden.
    CoroutineActions::ExecuteAction(showNoThanksDelay, [self] {
        if (self && IsShown(self->levelRewardPanel))
            self->levelRewardPanel.levelRewardButton->gameObject().SetActive(true);
    });
}

void UIManager::HideLevelRewardPanel(bool isInstant) {
    Trace("HideLevelRewardPanel");
    levelRewardPanel.SetPanelActive(false, isInstant);
    // The row belongs to a separate record, so closing the window does not take it along.
    HideRoundResult();
}

void UIManager::ShowGameOverPanel() {
    Trace("ShowGameOverPanel");
    levelLosePanel.SetPanelActive(true, false);
    HideUpgradePanel(false);
    Ref<UIManager> self = this;
    CoroutineActions::ExecuteAction(kRoundsResultsDelay, [self] {
        if (self)
            self->ShowRoundsResults();
    });
}

void UIManager::HideGameOverPanel() {
    Trace("HideGameOverPanel");
    // There is no instant variant here, unlike HideLevelRewardPanel: the window closes with its
    // normal transition.
    levelLosePanel.SetPanelActive(false, false);
    HideRoundResult();
}

void UIManager::ShowUpgradePanel() {
    Trace("ShowUpgradePanel");
    upgradesPanel.SetPanelActive(true, false);
}

void UIManager::HideUpgradePanel(bool isInstant) {
    Trace("HideUpgradePanel");
    upgradesPanel.SetPanelActive(false, isInstant);
}

// ---- hooks -----------------------------------------------------------------------------------------------

void UIManager::ShowTutorial() {
    Trace("Show Tutorial Panel");
}

void UIManager::HideTutorial() {
    Trace("Hide Tutorial Panel");
}

// Also the target of the main data's level-changed event, through the handler added in
// SubscribeToMainData, so it runs without a direct call from the game flow.
void UIManager::UpdateCurrentLevel(int /*_level*/) {
    Trace("UpdateCurrentLevel");
}

void UIManager::ActivateVibrationSprite(bool _value) {
    if (isDebug)
        DLog::D<UIManager>(fmt::format("ActivateVibrationSprite {0}", BoolText(_value)));
}

void UIManager::ShowOfflineBonusPanel() {
    Trace("ShowOfflineBonusPanel");
}

// Also run by the main data's hide event; see SubscribeToMainData.
void UIManager::HideOfflineBonusPanel() {
    Trace("HideOfflineBonusPanel");
}

// ---- the player's clicks ---------------------------------------------------------------------------------

bool UIManager::PressTapToPlay() {
    // The window is tested first because Press sees only the button: a panel closed by its
    // animator can still have an active, interactable button.
    return IsShown(tapToStartPanel) && Press(tapToStartPanel.tapToPlayButton);
}

bool UIManager::PressLevelReward() {
    return IsShown(levelRewardPanel) && Press(levelRewardPanel.levelRewardButton);
}

bool UIManager::PressLevelRewardX3() {
    return IsShown(levelRewardPanel) && Press(levelRewardPanel.levelRewardX3Button);
}

bool UIManager::PressRestart() {
    return IsShown(levelLosePanel) && Press(levelLosePanel.levelLoseRestartButton);
}

bool UIManager::PressPauseResume() {
    Ref<PausePanel> panel = PausePanel::Current();
    // This panel is not one of the manager's records, so it answers for its own visibility; when
    // there is no current panel the result is false.
    return panel && panel->IsShown() && Press(panel->resumeButton);
}

bool UIManager::PressPauseQuit() {
    Ref<PausePanel> panel = PausePanel::Current();
    return panel && panel->IsShown() && Press(panel->quitButton);
}

bool UIManager::PressAdvertisementClose() {
    Ref<AdvertisementPanel> panel = AdvertisementPanel::Current();
    // No separate test of the panel's visibility: the close button's own state decides whether the
    // press goes through.
    return panel && Press(panel->closeButton);
}

// ---- what the interface shows ----------------------------------------------------------------------------

int UIManager::IconOf(const Image& image) const {
    // Tested before the comparisons: if a result sprite were itself unset, an empty image would
    // compare equal to it and be reported as that result.
    if (!image.sprite)
        return kDefaultIcon;
    // Compares which sprite object is held, not how it looks. If two results shared one sprite,
    // the earlier test would win, in the order win, draw, loss.
    if (image.sprite == winSprite)
        return static_cast<int>(RoundSystem::RoundResult::WIN);
    if (image.sprite == drawSprite)
        return static_cast<int>(RoundSystem::RoundResult::DRAW);
    if (image.sprite == loseSprite)
        return static_cast<int>(RoundSystem::RoundResult::LOSS);
    return kDefaultIcon;
}

const UIManager::ScreenState& UIManager::Screen() const {
    // Starts from the defaults, so nothing from an earlier reading survives, the icon counter
    // included.
    ScreenState s;
    const PlayerStatusPanel& hud = playerStatusPanel;
    s.tapToStart = IsShown(tapToStartPanel);
    s.playerStats = IsShown(hud);
    s.settingsArea = IsActive(hud.settingsArea.Get());
    s.moneyArea = IsActive(hud.moneyArea.Get());
    s.speedSlider = IsActive(hud.speedSlider);
    // Unbound controls report 0 or an empty text, so the state can be read from a scene that lacks
    // parts of the interface.
    s.speedSliderValue = hud.speedSlider ? hud.speedSlider->Value() : 0;
    s.brakingSlider = IsActive(hud.brakingSlider);
    s.brakingSliderValue = hud.brakingSlider ? hud.brakingSlider->Value() : 0;
    s.holdToBrake = IsActive(hud.holdToBrake);
    Ref<TapSpawner> spawner = TapSpawner::Instance();
    s.tapToAccelerate = spawner && spawner->IsActiveAndEnabled();
    s.distanceTextShown = distanceTextPanelAnimator && distanceTextPanelAnimator->GetBool(GenericUI::kIsShow);
    s.distanceText = hud.distanceText ? hud.distanceText->text : std::string();
    // Before InitRoundsUI the list is empty, which leaves the count at 0 and each icon at -1.
    for (size_t i = 0; i < roundsImages.size() && i < s.roundIcons.size(); ++i)
        if (const Image* icon = roundsImages[i].Get()) {
            // Counts the icons' own flags, not the hierarchy: after InitRoundsUI(3) this gives 3
            // even while the row is hidden. Whether the row can be seen is reported by
            // roundsResults.
            s.visibleRoundIcons += icon->gameObject().ActiveSelf() ? 1 : 0;
            s.roundIcons[i] = IconOf(*icon);
        }
    s.roundsResults = IsActive(roundsResultsPanel.results.Get());
    s.levelReward = IsShown(levelRewardPanel);
    s.levelRewardButton = IsActive(levelRewardPanel.levelRewardButton);
    s.levelRewardTitle =
        levelRewardPanel.levelRewardTitleText ? levelRewardPanel.levelRewardTitleText->text : std::string();
    s.levelLose = IsShown(levelLosePanel);
    s.upgrades = IsShown(upgradesPanel);
    // Overwrites the one stored state, so a reference from an earlier call now shows the new
    // reading; copy the state to compare two moments.
    screen = std::move(s);
    return screen;
}

} // namespace ec
