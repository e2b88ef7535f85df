#pragma once
// UIManager: the one entry point through which the game flow drives the interface: the tap-to-start
// screen, the heads-up display (speed and braking sliders, the distance-to-the-edge label, the tap and hold
// hints), the row of round-result icons, the level-won and level-lost windows and the upgrades panel. It
// derives from GeneratedUI and so owns every panel record; other modules reach the records through
// UIManager::Instance(). It sits on the "MainCanvas" root, whose scene data gives it the four round icons.
//
// Set-up (Initialize, at its creation or at the first read of Instance): the records are bound by name
// (LinkAll, the scene is not saved pre-bound), then the four buttons it owns get their listeners: tap to
// play, take the reward, take it tripled, restart. A distance label panel without its state machine stops
// the set-up with a NullReferenceError, leaving those buttons without listeners; the operations use the
// records without checking them, so a scene without the interface fails on the first call.
//
// The level-won window offers the tripling button alone for showNoThanksDelay seconds before the plain
// take button appears beside it; the delayed steps are not cancelled when the window closes early, they
// check the window instead.
//
// Screen() and the Press* operations read and press the interface as a player would see it, for unattended
// play and for tests of the game flow.

#include "Animator.h"
#include "Image.h"
#include "Sprite.h"
#include "economy/MulticastEvent.h"
#include "flow/RoundSystem.h"
#include "toolkit/SingletonBehaviour.h"
#include "ui/GeneratedUI.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace ec {

class MainData;
class UIManager;
using UIManagerBase = SingletonBehaviour<UIManager, GeneratedUI>;

class UIManager : public UIManagerBase {
    EC_COMPONENT(UIManager, UIManagerBase)

    static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::Initialize};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};
    static constexpr int kMaxRounds = 5;
    // The round icons appear this long after an end-of-level window, once it has begun to open.
    static constexpr float kRoundsResultsDelay = 0.3f;

    // ---- scene values ----
    // Icons of a won, drawn, lost and not yet played round.
    std::shared_ptr<Sprite> winSprite;
    std::shared_ptr<Sprite> drawSprite;
    std::shared_ptr<Sprite> loseSprite;
    std::shared_ptr<Sprite> defaultSprite;

    // ---- state ----
    // round_1 to round_5, in round order; filled by InitRoundsUI.
    std::vector<Ref<Image>> roundsImages;
    // The state machine on the status panel's distanceTextPanel object; taken by Initialize.
    Ref<Animator> distanceTextPanelAnimator;

    template <class V>
    void Reflect(V& v) {
        v.Field("winSprite", winSprite);
        v.Field("drawSprite", drawSprite);
        v.Field("loseSprite", loseSprite);
        v.Field("defaultSprite", defaultSprite);
        v.Field("roundsImages", roundsImages);
        v.Field("distanceTextPanelAnimator", distanceTextPanelAnimator);
        v.Method("ShowTapToStartPanel", &UIManager::ShowTapToStartPanel);
        v.Method("HideTapToStartPanel", &UIManager::HideTapToStartPanel);
        v.Method("ShowUpgradePanel", &UIManager::ShowUpgradePanel);
        v.Method("HideUpgradePanel", &UIManager::HideUpgradePanel);
        v.Method("ShowRoundsResults", &UIManager::ShowRoundsResults);
        v.Method("HideRoundResult", &UIManager::HideRoundResult);
        v.Method("ShowTutorial", &UIManager::ShowTutorial);
        v.Method("HideTutorial", &UIManager::HideTutorial);
        v.Method("ShowOfflineBonusPanel", &UIManager::ShowOfflineBonusPanel);
        v.Method("HideOfflineBonusPanel", &UIManager::HideOfflineBonusPanel);
    }

    // False until InitRoundsUI has run; the round system sets the icons up only once per program.
    bool IsRoundsInited() const { return isRoundsInited; }

    // ---- tap to start ------------------------------------------------------------------------------------
    void ShowTapToStartPanel();
    void HideTapToStartPanel(bool isInstant);

    // ---- heads-up display --------------------------------------------------------------------------------
    // The status panel is shown or hidden instantly; isShowRounds has no effect.
    void SetPlayerStatsPanel(bool isEnabled, bool isShowSettings, bool isShowMoney, bool isShowRounds);
    void ShowSpeedSlider();
    void HideSpeedSlider();
    void SetSpeedSliderValue(float newValue);
    void ShowBrakingSlider(float startValue);
    void HideBrakingSlider();
    void UpdateBrakingSliderValue(float newValue);
    void ShowHoldToBrakePanel();
    void HideHoldToBrakePanel();
    // The tap hint is the tap spawner's effect (when the scene has one); the tapToAccelerate image stays.
    void ShowTapToAcceleratePanel();
    void HideTapToAcceleratePanel();
    void ShowDistanceText(float distance);
    // Writes the label only; it stays shown or hidden as it is.
    void SetDistanceToFallAndShowText(float distance);
    // Hides the label's panel; the text stays.
    void HideDistanceText();

    // ---- round results -----------------------------------------------------------------------------------
    // Shows roundsCount icons (clamped to 1..5) and hides the rest.
    void InitRoundsUI(int roundsCount);
    // The icon of round roundIndex (clamped to 0..4) shows the result.
    void SetRoundResultUI(int roundIndex, RoundSystem::RoundResult result);
    // Every icon back to the not-yet-played look.
    void ResetRoundUI();
    void ShowRoundsResults();
    void HideRoundResult();

    // ---- end-of-level windows and upgrades ---------------------------------------------------------------
    // The level-won window with the level number and the reward; the round icons after 0.3 s, the plain take
    // button after showNoThanksDelay seconds if the window is still up.
    void ShowLevelRewardPanel(float showNoThanksDelay);
    void HideLevelRewardPanel(bool isInstant);
    // The level-lost window; the round icons after 0.3 s.
    void ShowGameOverPanel();
    void HideGameOverPanel();
    void ShowUpgradePanel();
    void HideUpgradePanel(bool isInstant);

    // ---- hooks without an on-screen effect (they only trace) ---------------------------------------------
    void ShowTutorial();
    void HideTutorial();
    void UpdateCurrentLevel(int _level);
    void ActivateVibrationSprite(bool _value);
    void ShowOfflineBonusPanel();
    void HideOfflineBonusPanel();

    // ---- the player's clicks on the four buttons the manager owns ----------------------------------------
    // Each presses its button as a click would, when the button can be seen and pressed (its window shown,
    // the button active and interactable); false when it could not.
    bool PressTapToPlay();
    bool PressLevelReward();
    bool PressLevelRewardX3();
    bool PressRestart();
    // The pause panel's buttons (PausePanel), while the panel is up.
    bool PressPauseResume();
    bool PressPauseQuit();
    // The close button of the advertisement on screen (AdvertisementPanel), once its countdown is over.
    bool PressAdvertisementClose();

    // ---- what the interface shows ------------------------------------------------------------------------
    // An icon shows a round's result, or -1 for the not-yet-played look.
    static constexpr int kDefaultIcon = -1;
    struct ScreenState {
        bool tapToStart = false;
        bool playerStats = false, settingsArea = false, moneyArea = false;
        bool speedSlider = false;
        float speedSliderValue = 0;
        bool brakingSlider = false;
        float brakingSliderValue = 0;
        bool holdToBrake = false;
        bool tapToAccelerate = false;
        bool distanceTextShown = false;
        std::string distanceText;
        int visibleRoundIcons = 0;
        std::array<int, kMaxRounds> roundIcons{kDefaultIcon, kDefaultIcon, kDefaultIcon, kDefaultIcon,
                                               kDefaultIcon};
        bool roundsResults = false;
        bool levelReward = false;
        bool levelRewardButton = false;
        std::string levelRewardTitle;
        bool levelLose = false;
        bool upgrades = false;
    };
    // Read from the panels at the call; the reference stays valid until the next call.
    const ScreenState& Screen() const;

    // "13m" for 12.2: the distance rounded up to whole units.
    static std::string DistanceText(float distance);

protected:
    void OnDestroy() override;

private:
    void Initialize() override;
    void SubscribeToMainData();
    int IconOf(const Image& image) const;

    bool isRoundsInited = false;
    Ref<MainData> subscribedData;
    MulticastEvent<>::Token hideOfflineToken = 0;
    MulticastEvent<int32_t>::Token levelChangedToken = 0;
    mutable ScreenState screen;
};

} // namespace ec
