#pragma once
// GeneratedUI: the typed references from code to the interface panels of the main canvas, one record per
// panel (GeneratedPanel.h), each with the panel's root object, its animation state machine and the named
// controls inside it. The names of the records, of their fields and of the scene objects they bind are the
// contract between the code and the interface scene (assets/ui/MainCanvas.json): a record binds the object
// named as its class, and each control the object named as its field with the first letter in upper case,
// found only beneath its own panel, so the two "Background" and the two "ClaimText" objects each bind within
// their panel.
//
// The scene is not saved pre-bound: LinkAll runs once before the UI manager's set-up (UIManager derives
// from this class and owns the records). At run time the game flow calls only the records' SetPanelActive;
// LinkAll, ShowAllUI, HideAllUI, PositionGameReady and PositionEditorOnly are authoring operations.

#include "Button.h"
#include "Image.h"
#include "Slider.h"
#include "Text.h"
#include "TypeInfo.h"
#include "ui/GeneratedPanel.h"

namespace ec {

class GeneratedUI : public Behaviour {
    EC_COMPONENT(GeneratedUI, Behaviour)

    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};
    static constexpr const char* kCanvasName = "MainCanvas";

    // "SideBoostButtonPanel": side buttons: gift, roulette, location, daily.
    struct SideBoostButtonPanel : GeneratedPanel {
        static constexpr const char* kPanelName = "SideBoostButtonPanel";

        Ref<GameObject> giftOpenButtonPanel;
        Ref<GameObject> giftRouletteOpenButtons;
        Ref<GameObject> openLocation;
        Ref<GameObject> dailyOpenOverAnimator;
        Ref<Image> generalUpArrow;
        Ref<Image> timerPanelImage;
        Ref<Image> giftTimerImage;
        Ref<Image> giftImage;
        Ref<Image> raysImage;
        Ref<Image> rouletteImage;
        Ref<Image> roulettePanelBGImage;
        Ref<Image> rouletteTimerImage;
        Ref<Button> generalUpButton;
        Ref<Button> giftOpenButton;
        Ref<Button> rouletteOpenButton;
        Ref<Button> openLocationButton;
        Ref<Button> dailyOpenButton;
        Ref<Text> giftCounterMainUIText;
        Ref<Text> rouletteNextFreeSpinText;

        template <class V>
        void Reflect(V& v) {
            ReflectPanel(v);
            v.Field("giftOpenButtonPanel", giftOpenButtonPanel);
            v.Field("giftRouletteOpenButtons", giftRouletteOpenButtons);
            v.Field("openLocation", openLocation);
            v.Field("dailyOpenOverAnimator", dailyOpenOverAnimator);
            v.Field("generalUpArrow", generalUpArrow);
            v.Field("timerPanelImage", timerPanelImage);
            v.Field("giftTimerImage", giftTimerImage);
            v.Field("giftImage", giftImage);
            v.Field("raysImage", raysImage);
            v.Field("rouletteImage", rouletteImage);
            v.Field("roulettePanelBGImage", roulettePanelBGImage);
            v.Field("rouletteTimerImage", rouletteTimerImage);
            v.Field("generalUpButton", generalUpButton);
            v.Field("giftOpenButton", giftOpenButton);
            v.Field("rouletteOpenButton", rouletteOpenButton);
            v.Field("openLocationButton", openLocationButton);
            v.Field("dailyOpenButton", dailyOpenButton);
            v.Field("giftCounterMainUIText", giftCounterMainUIText);
            v.Field("rouletteNextFreeSpinText", rouletteNextFreeSpinText);
        }

        void Link() { LinkRecord(*this); }
        void SetPanelActive(bool value, bool isInstant) { SetPanelActiveCommon(value, isInstant); }
    };

    // "TimeGiftPanel": the time gift window.
    struct TimeGiftPanel : GeneratedPanel {
        static constexpr const char* kPanelName = "TimeGiftPanel";

        Ref<GameObject> rewardDown;
        Ref<Image> timerPanel;
        Ref<Image> timerImage2;
        Ref<Image> giftTitleBG;
        Ref<Button> claimButton;
        Ref<Button> claimX2Button;
        Ref<Button> closeButton;
        Ref<Text> claimText;
        Ref<Text> claimX2Text;
        Ref<Text> giftTooltipText;
        Ref<Text> timerText;
        Ref<Text> giftTitle;

        template <class V>
        void Reflect(V& v) {
            ReflectPanel(v);
            v.Field("rewardDown", rewardDown);
            v.Field("timerPanel", timerPanel);
            v.Field("timerImage2", timerImage2);
            v.Field("giftTitleBG", giftTitleBG);
            v.Field("claimButton", claimButton);
            v.Field("claimX2Button", claimX2Button);
            v.Field("closeButton", closeButton);
            v.Field("claimText", claimText);
            v.Field("claimX2Text", claimX2Text);
            v.Field("giftTooltipText", giftTooltipText);
            v.Field("timerText", timerText);
            v.Field("giftTitle", giftTitle);
        }

        void Link() { LinkRecord(*this); }
        void SetPanelActive(bool value, bool isInstant) { SetPanelActiveCommon(value, isInstant); }
    };

    // "RouletteWinPanel": the roulette prize window.
    struct RouletteWinPanel : GeneratedPanel {
        static constexpr const char* kPanelName = "RouletteWinPanel";

        Ref<GameObject> rouletteBG;
        Ref<GameObject> rouletteWin;
        Ref<GameObject> rewardImage;
        Ref<GameObject> rewardImagesPanel;
        Ref<GameObject> rewardTextsPanel;
        Ref<Image> rewardBGImage;
        Ref<Image> rouletteWinRewardMoney;
        Ref<Image> rouletteWinRewardAutoclick;
        Ref<Image> rouletteWinRewardBoost;
        Ref<Image> rouletteWinRewardFreeSpin;
        Ref<Image> congratulationsTextPanel;
        Ref<Button> rouletteTakeRewardButton;
        Ref<Button> rouletteTakeX2RewardButton;
        Ref<Text> rouletteRewardValueText;
        Ref<Text> rouletteRewardUnitText;
        Ref<Text> rouletteTakeRewardText;
        Ref<Text> congratulationsText;
        Ref<Text> claimText;

        template <class V>
        void Reflect(V& v) {
            ReflectPanel(v);
            v.Field("rouletteBG", rouletteBG);
            v.Field("rouletteWin", rouletteWin);
            v.Field("rewardImage", rewardImage);
            v.Field("rewardImagesPanel", rewardImagesPanel);
            v.Field("rewardTextsPanel", rewardTextsPanel);
            v.Field("rewardBGImage", rewardBGImage);
            v.Field("rouletteWinRewardMoney", rouletteWinRewardMoney);
            v.Field("rouletteWinRewardAutoclick", rouletteWinRewardAutoclick);
            v.Field("rouletteWinRewardBoost", rouletteWinRewardBoost);
            v.Field("rouletteWinRewardFreeSpin", rouletteWinRewardFreeSpin);
            v.Field("congratulationsTextPanel", congratulationsTextPanel);
            v.Field("rouletteTakeRewardButton", rouletteTakeRewardButton);
            v.Field("rouletteTakeX2RewardButton", rouletteTakeX2RewardButton);
            v.Field("rouletteRewardValueText", rouletteRewardValueText);
            v.Field("rouletteRewardUnitText", rouletteRewardUnitText);
            v.Field("rouletteTakeRewardText", rouletteTakeRewardText);
            v.Field("congratulationsText", congratulationsText);
            v.Field("claimText", claimText);
        }

        void Link() { LinkRecord(*this); }
        void SetPanelActive(bool value, bool isInstant) { SetPanelActiveCommon(value, isInstant); }
    };

    // "TapToStartPanel": the tap-to-start screen.
    struct TapToStartPanel : GeneratedPanel {
        static constexpr const char* kPanelName = "TapToStartPanel";

        Ref<Image> background;
        Ref<Button> tapToPlayButton;
        Ref<Text> tapToPlayText;

        template <class V>
        void Reflect(V& v) {
            ReflectPanel(v);
            v.Field("background", background);
            v.Field("tapToPlayButton", tapToPlayButton);
            v.Field("tapToPlayText", tapToPlayText);
        }

        void Link() { LinkRecord(*this); }
        // Without a state machine the background image is scaled with the panel.
        void SetPanelActive(bool value, bool isInstant) {
            if (SetPanelActiveCommon(value, isInstant))
                background->transform().SetLocalScale(value ? Vec3::one : Vec3::zero);
        }
    };

    // "PlayerStatusPanel": the in-game heads-up display.
    struct PlayerStatusPanel : GeneratedPanel {
        static constexpr const char* kPanelName = "PlayerStatusPanel";

        Ref<GameObject> moneyArea;
        Ref<GameObject> settingsArea;
        Ref<GameObject> vibrationParent;
        Ref<Image> moneyIcon;
        Ref<Image> background;
        Ref<Image> tapToAccelerate;
        Ref<Image> holdToBrake;
        Ref<Image> holdToBrakeImage;
        Ref<Image> backgroundSlider;
        Ref<Image> distanceTextPanel;
        Ref<Image> toFallImage;
        Ref<Button> settingsAnimation;
        Ref<Button> settingsButton;
        Ref<Text> moneyText;
        Ref<Text> tapToAccelerateText;
        Ref<Text> distanceText;
        Ref<Slider> speedSlider;
        Ref<Slider> brakingSlider;

        template <class V>
        void Reflect(V& v) {
            ReflectPanel(v);
            v.Field("moneyArea", moneyArea);
            v.Field("settingsArea", settingsArea);
            v.Field("vibrationParent", vibrationParent);
            v.Field("moneyIcon", moneyIcon);
            v.Field("background", background);
            v.Field("tapToAccelerate", tapToAccelerate);
            v.Field("holdToBrake", holdToBrake);
            v.Field("holdToBrakeImage", holdToBrakeImage);
            v.Field("backgroundSlider", backgroundSlider);
            v.Field("distanceTextPanel", distanceTextPanel);
            v.Field("toFallImage", toFallImage);
            v.Field("settingsAnimation", settingsAnimation);
            v.Field("settingsButton", settingsButton);
            v.Field("moneyText", moneyText);
            v.Field("tapToAccelerateText", tapToAccelerateText);
            v.Field("distanceText", distanceText);
            v.Field("speedSlider", speedSlider);
            v.Field("brakingSlider", brakingSlider);
        }

        void Link() { LinkRecord(*this); }
        // Without a state machine the background image is scaled with the panel.
        void SetPanelActive(bool value, bool isInstant) {
            if (SetPanelActiveCommon(value, isInstant))
                background->transform().SetLocalScale(value ? Vec3::one : Vec3::zero);
        }
    };

    // "LevelRewardPanel": the level-won window.
    struct LevelRewardPanel : GeneratedPanel {
        static constexpr const char* kPanelName = "LevelRewardPanel";

        Ref<Image> panel;
        Ref<Image> rewardLevelImage;
        Ref<Image> moneyImage;
        Ref<Button> levelRewardX3Button;
        Ref<Button> levelRewardButton;
        Ref<Text> levelRewardTitleText;
        Ref<Text> levelRewardTitleText_2;
        Ref<Text> levelRewardMoneyText;

        template <class V>
        void Reflect(V& v) {
            ReflectPanel(v);
            v.Field("panel", panel);
            v.Field("rewardLevelImage", rewardLevelImage);
            v.Field("moneyImage", moneyImage);
            v.Field("levelRewardX3Button", levelRewardX3Button);
            v.Field("levelRewardButton", levelRewardButton);
            v.Field("levelRewardTitleText", levelRewardTitleText);
            v.Field("levelRewardTitleText_2", levelRewardTitleText_2);
            v.Field("levelRewardMoneyText", levelRewardMoneyText);
        }

        void Link() { LinkRecord(*this); }
        void SetPanelActive(bool value, bool isInstant) { SetPanelActiveCommon(value, isInstant); }
    };

    // "LevelLosePanel": the level-lost window.
    struct LevelLosePanel : GeneratedPanel {
        static constexpr const char* kPanelName = "LevelLosePanel";

        Ref<Button> levelLoseRestartButton;
        Ref<Text> levelLoseTitleText;
        Ref<Text> levelLoseMoneyText;
        Ref<Text> levelLoseRestartText;

        template <class V>
        void Reflect(V& v) {
            ReflectPanel(v);
            v.Field("levelLoseRestartButton", levelLoseRestartButton);
            v.Field("levelLoseTitleText", levelLoseTitleText);
            v.Field("levelLoseMoneyText", levelLoseMoneyText);
            v.Field("levelLoseRestartText", levelLoseRestartText);
        }

        void Link() { LinkRecord(*this); }
        void SetPanelActive(bool value, bool isInstant) { SetPanelActiveCommon(value, isInstant); }
    };

    // "UpgradesPanel": the three upgrade buttons.
    struct UpgradesPanel : GeneratedPanel {
        static constexpr const char* kPanelName = "UpgradesPanel";

        Ref<GameObject> horizontal;
        Ref<Image> amountUpgradePricePanel;
        Ref<Image> moveUpgradePricePanel;
        Ref<Image> earningsUpgradePricePanel;
        Ref<Button> amountUpgradeButton;
        Ref<Button> moveUpgradeButton;
        Ref<Button> earningsUpgradeButton;
        Ref<Text> amountUpgradeCostText;
        Ref<Text> amountUpgradeLevelText;
        Ref<Text> amountUpgradeNameText;
        Ref<Text> moveUpgradeCostText;
        Ref<Text> moveUpgradeLevelText;
        Ref<Text> moveUpgradeNameText;
        Ref<Text> earningsUpgradeCostText;
        Ref<Text> earningsUpgradeLevelText;
        Ref<Text> earningsUpgradeNameText;

        template <class V>
        void Reflect(V& v) {
            ReflectPanel(v);
            v.Field("horizontal", horizontal);
            v.Field("amountUpgradePricePanel", amountUpgradePricePanel);
            v.Field("moveUpgradePricePanel", moveUpgradePricePanel);
            v.Field("earningsUpgradePricePanel", earningsUpgradePricePanel);
            v.Field("amountUpgradeButton", amountUpgradeButton);
            v.Field("moveUpgradeButton", moveUpgradeButton);
            v.Field("earningsUpgradeButton", earningsUpgradeButton);
            v.Field("amountUpgradeCostText", amountUpgradeCostText);
            v.Field("amountUpgradeLevelText", amountUpgradeLevelText);
            v.Field("amountUpgradeNameText", amountUpgradeNameText);
            v.Field("moveUpgradeCostText", moveUpgradeCostText);
            v.Field("moveUpgradeLevelText", moveUpgradeLevelText);
            v.Field("moveUpgradeNameText", moveUpgradeNameText);
            v.Field("earningsUpgradeCostText", earningsUpgradeCostText);
            v.Field("earningsUpgradeLevelText", earningsUpgradeLevelText);
            v.Field("earningsUpgradeNameText", earningsUpgradeNameText);
        }

        void Link() { LinkRecord(*this); }
        void SetPanelActive(bool value, bool isInstant) { SetPanelActiveCommon(value, isInstant); }
    };

    // "RoundsResultsPanel": the row of round-result icons.
    struct RoundsResultsPanel : GeneratedPanel {
        static constexpr const char* kPanelName = "RoundsResultsPanel";

        Ref<GameObject> results;
        Ref<Image> round_1;
        Ref<Image> round_2;
        Ref<Image> round_3;
        Ref<Image> round_4;
        Ref<Image> round_5;

        template <class V>
        void Reflect(V& v) {
            ReflectPanel(v);
            v.Field("results", results);
            v.Field("round_1", round_1);
            v.Field("round_2", round_2);
            v.Field("round_3", round_3);
            v.Field("round_4", round_4);
            v.Field("round_5", round_5);
        }

        void Link() { LinkRecord(*this); }
        void SetPanelActive(bool value, bool isInstant) { SetPanelActiveCommon(value, isInstant); }
    };

    // The root of the interface, the object named "MainCanvas".
    Ref<GameObject> canvas;
    SideBoostButtonPanel sideBoostButtonPanel;
    TimeGiftPanel timeGiftPanel;
    RouletteWinPanel rouletteWinPanel;
    TapToStartPanel tapToStartPanel;
    PlayerStatusPanel playerStatusPanel;
    LevelRewardPanel levelRewardPanel;
    LevelLosePanel levelLosePanel;
    UpgradesPanel upgradesPanel;
    RoundsResultsPanel roundsResultsPanel;

    template <class V>
    void Reflect(V& v) {
        v.Field("canvas", canvas);
        v.Field("sideBoostButtonPanel", sideBoostButtonPanel);
        v.Field("timeGiftPanel", timeGiftPanel);
        v.Field("rouletteWinPanel", rouletteWinPanel);
        v.Field("tapToStartPanel", tapToStartPanel);
        v.Field("playerStatusPanel", playerStatusPanel);
        v.Field("levelRewardPanel", levelRewardPanel);
        v.Field("levelLosePanel", levelLosePanel);
        v.Field("upgradesPanel", upgradesPanel);
        v.Field("roundsResultsPanel", roundsResultsPanel);
        v.Method("LinkAll", &GeneratedUI::LinkAll);
        v.Method("ShowAllUI", &GeneratedUI::ShowAllUI);
        v.Method("HideAllUI", &GeneratedUI::HideAllUI);
        v.Method("PositionGameReady", &GeneratedUI::PositionGameReady);
        v.Method("PositionEditorOnly", &GeneratedUI::PositionEditorOnly);
    }

    // Binds `canvas` (logging "Cant init canvas" when it stays unbound), then the nine records in field
    // order. Only empty references are filled, so running it again completes what is missing.
    void LinkAll();
    // Enables the component.
    virtual void Initialize() { SetEnabled(true); }

    // The first child of every bound panel root to scale (1, 1, 1), resp. (0, 0, 1), in field order.
    void ShowAllUI();
    void HideAllUI();
    // Every bound panel root to local position (0, 0, 0).
    void PositionGameReady();
    // Panels side by side for editing: the k-th (1-based, field order) at x = k * W / s, W the main camera's
    // width in pixels and s the x of the canvas root's world scale.
    void PositionEditorOnly();

    // The panel roots in field order (empty references for unbound ones).
    std::vector<Ref<GameObject>> PanelRoots() const;
};

} // namespace ec
