// UpgradeSystem: prices, limits, purchases and the button outlooks refreshed while the panel is open.

#include "economy/UpgradeSystem.h"

#include "AssetStore.h"
#include "EconomyTest.h"
#include "Sound.h"
#include "TypeBuilder.h"
#include "economy/MainData.h"
#include "economy/OutlookSwitch.h"
#include "economy/PrefsStore.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace ec::test {
namespace {

using Type = UpgradeSystem::UpgradeType;

// Stands in for the interface's ButtonOutlook: three looks, each with two labels, written on the current
// look only.
class FakeOutlook : public Behaviour, public OutlookSwitch {
    // Needs the matching EC_DEFINE_TYPE at the end of the file.
    EC_COMPONENT(FakeOutlook, Behaviour)

    int current = 0;
    // Counts the switches carried out, so a test can tell an untouched button from one that was
    // set to the look it already had.
    int switches = 0;
    // Indexed by look, then by text id. A look that is not current keeps its last texts.
    std::array<std::array<std::string, 2>, 3> labels;

    // Ids outside the three looks are clamped, so 7 becomes 2. Asking for the current look does
    // nothing unless forced, and a forced call counts as a switch.
    void SetOutlook(int id, bool forced) override {
        id = std::clamp(id, 0, 2);
        if (!forced && id == current)
            return;
        current = id;
        ++switches;
    }
    // The text lands on whichever look is current at the time of the call, so it matters whether
    // the caller switches before or after writing. Unknown text ids are ignored.
    void ChangeCurrentOutlookText(int textId, const std::string& text) override {
        if (textId >= 0 && textId < 2)
            labels[static_cast<size_t>(current)][static_cast<size_t>(textId)] = text;
    }
    // Reads the current look only, and textId must be 0 or 1 because it is not checked.
    const std::string& Label(int textId) const {
        return labels[static_cast<size_t>(current)][static_cast<size_t>(textId)];
    }
};

// Sets up MainData with limits of 5, three buttons with fake outlooks, and an UpgradeSystem that
// is given those buttons directly, so no panel link is needed. Tests set money and levels in data,
// then click or run frames, and read the result from data, the outlooks and the bought counter.
// The outlooks are in the order Net, Speed, Earning, which the cast in Outlook relies on.
class UpgradeSystemTest : public EconomyTest {
protected:
    UpgradeSystemTest() {
        data = &AddManager<MainData>("MainData", [](MainData& d) {
            d.maxNetUpgradeLevel = 5;
            d.maxSpeedUpgradeLevel = 5;
            d.maxEarningUpgradeLevel = 5;
        });
        for (size_t i = 0; i < 3; ++i) {
            GameObject& button = Create("UpgradeButton" + std::to_string(i));
            outlooks[i] = &button.AddComponent<FakeOutlook>();
        }
        upgrades = &AddManager<UpgradeSystem>("UpgradeSystem", [this](UpgradeSystem& u) {
            u.netUpgradeButton = &outlooks[0]->gameObject();
            u.speedUpgradeButton = &outlooks[1]->gameObject();
            u.earningUpgradeButton = &outlooks[2]->gameObject();
        });
        // Counts purchases through the event, which a refused click or a free Upgrade does not
        // raise.
        upgrades->OnUpgradeBuyedEvent().Add([this] { ++bought; });
    }
    // The link is static and would outlast the fixture.
    ~UpgradeSystemTest() override { UpgradeSystem::SetPanelLink({}); }

    FakeOutlook& Outlook(Type type) { return *outlooks[static_cast<size_t>(type)]; }

    MainData* data = nullptr;
    UpgradeSystem* upgrades = nullptr;
    std::array<FakeOutlook*, 3> outlooks{};
    int bought = 0;
};

TEST_F(UpgradeSystemTest, PriceDependsOnlyOnTheLevel) {
    // The listed prices follow 10 * (level + 1) * (level + 10): level 3 gives 10 * 4 * 13 = 520.
    // Level 9 lies beyond the limit of 5, which shows that the price does not look at the limit.
    const std::map<int32_t, double> prices = {{0, 100}, {1, 220}, {2, 360}, {3, 520},
                                              {4, 700}, {5, 900}, {9, 1900}};
    for (auto [level, price] : prices) {
        data->netUpgradeLevel = level;
        data->earningUpgradeLevel = level;
        EXPECT_EQ(upgrades->GetUpgradeCost(Type::Net), price) << level;
        EXPECT_EQ(upgrades->GetUpgradeCost(Type::Earning), price) << level;
        // Exactly the listed price suffices.
        data->money = price;
        EXPECT_TRUE(upgrades->IsEnoughMoney(Type::Net)) << level;
        // One cent short is already refused.
        data->money = price - 0.01;
        EXPECT_FALSE(upgrades->IsEnoughMoney(Type::Net)) << level;
    }
}

TEST_F(UpgradeSystemTest, TooLittleMoneyShowsTheSecondOutlookAndBuysNothing) {
    data->money = 99;
    upgrades->ShowPanel();
    // A refresh writes the texts before it switches the look, so a newly chosen look gets its
    // texts on the second frame.
    RunFrames(2);
    EXPECT_EQ(Outlook(Type::Net).current, 1);
    EXPECT_EQ(Outlook(Type::Net).Label(0), "100");
    // Levels count from 0 in the data but from 1 on the button.
    EXPECT_EQ(Outlook(Type::Net).Label(1), "LEVEL 1");
    upgrades->OnClick_UpgradeButton(Type::Net);
    EXPECT_EQ(data->money, 99);
    EXPECT_EQ(data->netUpgradeLevel, 0);
    EXPECT_EQ(bought, 0);
}

TEST_F(UpgradeSystemTest, APurchaseTakesThePriceRaisesAndStoresTheLevel) {
    // Without a device the voices stand still: the purchase's sound stays to be seen.
    Audio& audio = Sound::Install(AssetStore::Install(*engine, AssetsDir()), false);
    data->money = 100;
    upgrades->OnClick_UpgradeButton(Type::Net);
    EXPECT_TRUE(audio.IsPlaying("upgrade"));
    Sound::Uninstall();
    EXPECT_EQ(data->money, 0);
    EXPECT_EQ(data->netUpgradeLevel, 1);
    // The default -1 would reveal a level that was never stored.
    EXPECT_EQ(PrefsStore::GetInt("netUpgradeLevel", -1), 1);
    EXPECT_EQ(PrefsStore::GetString("money"), "0");
    EXPECT_EQ(upgrades->lastBuyedUpgrade, Type::Net);
    EXPECT_EQ(bought, 1);
}

TEST_F(UpgradeSystemTest, TwoClicksWithMoneyForOnePurchaseBuyOnce) {
    data->money = 150;
    upgrades->OnClick_UpgradeButton(Type::Speed);
    // The first click leaves 50 and raises the price to 220, so the second is refused.
    upgrades->OnClick_UpgradeButton(Type::Speed);
    EXPECT_EQ(data->speedUpgradeLevel, 1);
    EXPECT_EQ(data->money, 50);
    EXPECT_EQ(bought, 1);
}

TEST_F(UpgradeSystemTest, AtTheLimitTheButtonShowsMaxAndKeepsThePriceText) {
    data->money = 10000;
    // The price at level 3 is 520, well within the money, so the button shows look 0.
    data->earningUpgradeLevel = 3;
    upgrades->ShowPanel();
    RunFrames(2);
    EXPECT_EQ(Outlook(Type::Earning).current, 0);
    EXPECT_EQ(Outlook(Type::Earning).Label(0), "520");
    upgrades->OnClick_UpgradeButton(Type::Earning); // to level 4 = the last of limit 5
    RunFrames(1);
    // A limit of 5 allows the levels 0 to 4, so level 4 is the last.
    EXPECT_TRUE(upgrades->IsMaxLevel(Type::Earning));
    EXPECT_EQ(Outlook(Type::Earning).current, 2);
    RunFrames(1); // the new look gets its label a frame later
    EXPECT_EQ(Outlook(Type::Earning).Label(1), "MAX 5");
    // The price label keeps its last text; the MAX text first landed on the look it switched away from.
    EXPECT_EQ(Outlook(Type::Earning).labels[0][0], "520");
    EXPECT_EQ(Outlook(Type::Earning).labels[0][1], "MAX 5");
    // Money is still plentiful, so only the limit stops this click.
    upgrades->OnClick_UpgradeButton(Type::Earning);
    EXPECT_EQ(data->earningUpgradeLevel, 4);
}

TEST_F(UpgradeSystemTest, WithoutLimitsEveryButtonShowsMaxZero) {
    // With a limit of 0, even level 0 counts as the last, and the large sum rules out money as the
    // reason for refusing.
    data->maxNetUpgradeLevel = data->maxSpeedUpgradeLevel = data->maxEarningUpgradeLevel = 0;
    data->money = 1e9;
    upgrades->ShowPanel();
    RunFrames(2);
    for (Type type : {Type::Net, Type::Speed, Type::Earning}) {
        EXPECT_EQ(Outlook(type).current, 2);
        EXPECT_EQ(Outlook(type).Label(1), "MAX 0");
        upgrades->OnClick_UpgradeButton(type);
    }
    EXPECT_EQ(bought, 0);
    // A value outside the three types can never be bought.
    EXPECT_FALSE(upgrades->IsCanBuy(static_cast<Type>(7)));
}

TEST_F(UpgradeSystemTest, ButtonsAreRefreshedOnlyWhileThePanelIsOpen) {
    data->money = 1000;
    RunFrames(2);
    // Frames alone leave the button untouched while the panel is closed.
    EXPECT_EQ(Outlook(Type::Net).switches, 0);
    upgrades->ShowPanel();
    // One frame is enough here: look 0 is already current, so the first text lands on it.
    RunFrames(1);
    EXPECT_EQ(Outlook(Type::Net).Label(0), "100");
    upgrades->HidePanel();
    data->money = 0;
    RunFrames(2);
    // An open panel would have moved to look 1 now that the money is gone.
    EXPECT_EQ(Outlook(Type::Net).current, 0);
}

TEST_F(UpgradeSystemTest, UpgradeRaisesALevelWithoutPayment) {
    upgrades->Upgrade(Type::Speed);
    EXPECT_EQ(data->speedUpgradeLevel, 1);
    // Still the starting amount: Upgrade checks no money and raises no purchase event, but it does
    // store the level.
    EXPECT_EQ(data->money, 200);
    EXPECT_EQ(PrefsStore::GetInt("speedUpgradeLevel", -1), 1);
    EXPECT_EQ(bought, 0);
}

TEST_F(UpgradeSystemTest, PanelEventsAndTheirTrace) {
    std::vector<bool> shown;
    // Set on this one instance, unlike the static switches of TimeManager and PrefsStore.
    upgrades->isDebug = true;
    upgrades->OnSetActiveEvent().Add([&](bool value) { shown.push_back(value); });
    upgrades->ShowPanel();
    upgrades->HidePanel();
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_TRUE(upgrades->isPanelOpened == false);
    // Per-instance colour: the lines are white.
    EXPECT_TRUE(Logged("<color=#ffffff>UpgradeSystem: Show panel</color>"));
    // Once for showing and once for hiding.
    EXPECT_EQ(CountLogged("<color=#ffffff>UpgradeSystem: Event OnSetActiveEvent is called</color>"), 2u);
}

TEST_F(UpgradeSystemTest, AMissingButtonIsReportedOnceAndTheOthersStillRefresh) {
    ExpectError("UpgradeSystem: the Speed upgrade button is missing, so it shows no price or level");
    DestroyImmediate(&outlooks[1]->gameObject());
    upgrades->ShowPanel();
    // Three frames refresh three times, so an error logged on each refresh would be counted three
    // times.
    RunFrames(3);
    size_t errors = 0;
    for (const LogLine& line : Lines())
        errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(Outlook(Type::Net).Label(0), "100");
}

// Kept apart from UpgradeSystemTest, whose fixture already creates a manager with its buttons
// assigned.
class UpgradePanelLinkTest : public EconomyTest {};

TEST_F(UpgradePanelLinkTest, TheInterfaceSuppliesButtonsListenersAndThePanel) {
    AddManager<MainData>("MainData", [](MainData& d) { d.maxNetUpgradeLevel = 3; });
    GameObject& net = Create("amountUpgradeButton");
    net.AddComponent<FakeOutlook>();
    std::vector<std::function<void()>> listeners;
    std::vector<std::pair<bool, bool>> panelCalls;
    // Must be in place before the manager is created, because the manager fetches its buttons and
    // adds its click listeners while starting. Here only type 0, Net, has a button, so a single
    // listener is expected.
    UpgradeSystem::SetPanelLink({
        .button = [&](int32_t type) { return type == 0 ? Ref<GameObject>(net) : Ref<GameObject>(); },
        .addClickListener = [&](GameObject&, std::function<void()> onClick) { listeners.push_back(onClick); },
        .setPanelActive = [&](bool value, bool isInstant) { panelCalls.emplace_back(value, isInstant); },
    });
    UpgradeSystem& upgrades = AddManager<UpgradeSystem>("UpgradeSystem");
    // The manager keeps what it took from the link: ShowPanel below still reaches setPanelActive
    // after the static link has been cleared.
    UpgradeSystem::SetPanelLink({});
    EXPECT_EQ(upgrades.netUpgradeButton.Get(), &net);
    ASSERT_EQ(listeners.size(), 1u);
    // Runs the click as the interface would; the starting 200 covers the first price of 100.
    listeners[0]();
    EXPECT_EQ(MainData::Instance()->netUpgradeLevel, 1);
    upgrades.ShowPanel();
    EXPECT_EQ(panelCalls, (std::vector<std::pair<bool, bool>>{{true, false}}));
}

EC_DEFINE_TYPE(FakeOutlook)

} // namespace
} // namespace ec::test
