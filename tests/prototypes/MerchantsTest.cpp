/*
 * Drives the merchant scene and its parts through simulated frames and checks what they leave
 * behind. Some tests build a single merchant from its template; others load the scene with its
 * driver object inactive and call the locations, spawner and mover by hand; the rest load the
 * scene and let it run. The hand-driven parts meet through singletons: the spawner needs
 * Level::Instance and dresses merchants for the shown location, and the mover works on the
 * spawner's merchants. So a level and a location are set first, then merchants are spawned, then
 * they are moved.
 */
#include "ExpectedErrors.h"
#include "PrototypeTest.h"
#include "economy/MainData.h"
#include "flow/Level.h"
#include "flow/LevelLocationManager.h"
#include "prototypes/merchants/MercantDummy.h"
#include "prototypes/merchants/MercantMover.h"
#include "prototypes/merchants/MercantSpawner.h"
#include "prototypes/merchants/MerchantsDriver.h"
#include "prototypes/merchants/Player.h"
#include "toolkit/CoroutineActions.h"

#include <set>

namespace ec::test {
namespace {

class MerchantsTest : public PrototypeTest {
protected:
    // The debug switches are static and would outlive the test that turns them on, adding lines to
    // the log of later tests that compare it exactly.
    ~MerchantsTest() override {
        MercantSpawner::isDebug = false;
        MercantMover::isDebug = false;
    }

    // The merchant is an instance of the loaded template, so a test may change its fields, such as
    // clearing a clip, without touching the template. Each call also adds a CoroutineActions
    // object, so call it once per test.
    Mercant& MakeMercant() {
        const GameObject& original = AssetStore::Get().LoadTemplate("prototypes/merchants/Mercant.json");
        Create("CoroutineActions").AddComponent<CoroutineActions>();
        return *Instantiate(original).GetComponent<Mercant>();
    }
    // Names come out in list order, and the result is empty when everything is hidden. Only the
    // object's own switch is read, so an inactive parent does not hide a name here.
    static std::vector<std::string> Shown(const std::vector<Ref<GameObject>>& objects) {
        std::vector<std::string> out;
        for (const auto& go : objects)
            if (go->ActiveSelf())
                out.push_back(go->name);
        return out;
    }
    // Joins the bodies of all location groups, so that Shown(Bodies(m)) also catches a body left
    // on in a group other than the chosen one.
    static std::vector<Ref<GameObject>> Bodies(const Mercant& m) {
        std::vector<Ref<GameObject>> all;
        for (const auto& group : m.mercantGropus)
            all.insert(all.end(), group.mercants.begin(), group.mercants.end());
        return all;
    }
    // The trading scene of the game's data, its driver switched off so that a test drives the parts.
    void OpenQuiet() {
        // The switch is changed in this copy of the scene's JSON before anything is built from it.
        // Turning the object off after loading could be too late, as the driver might have begun
        // spawning and moving merchants by then.
        nlohmann::json scene = AssetStore::Get().ReadJson("scenes/Merchants.json");
        for (auto& object : scene["objects"])
            if (object.value("name", "") == "Merchants")
                object["active"] = false;
        LoadSceneJson(scene);
    }
};

TEST_F(MerchantsTest, TheLocationsAreHiddenOnSetUpAndShownOneAtATime) {
    OpenQuiet();
    LevelLocationManager& manager = *LevelLocationManager::Instance();
    ASSERT_EQ(manager.locationData.size(), 2u);
    // Both references are taken now because the list of locations is emptied further down, while
    // the objects themselves stay in the scene.
    GameObject& bazaar = manager.locationData[0].locationToShow->gameObject();
    GameObject& oasis = manager.locationData[1].locationToShow->gameObject();
    EXPECT_EQ(bazaar.name, "Bazaar");
    EXPECT_FALSE(bazaar.ActiveSelf());
    EXPECT_FALSE(oasis.ActiveSelf());
    manager.ShowFirstLocation();
    EXPECT_TRUE(bazaar.ActiveSelf());
    EXPECT_EQ(LevelLocation::Current.Get(), bazaar.GetComponent<LevelLocation>());
    // The second location is activated directly and not through the manager, so the one shown
    // before has to be hidden on this path too.
    oasis.GetComponent<LevelLocation>()->Activate();
    EXPECT_FALSE(bazaar.ActiveSelf()) << "the current one is hidden";
    EXPECT_TRUE(oasis.ActiveSelf());
    manager.ShowLocationDependingOnPlayerItemPrice();
    EXPECT_FALSE(oasis.ActiveSelf()) << "only hides them all";
    // With an empty list there is no first entry to show, and the call must report that instead of
    // reading past the end.
    manager.locationData.clear();
    ExpectError("LevelLocationManager: no location to show");
    manager.ShowFirstLocation();
}

TEST_F(MerchantsTest, TheTimingsComeFromTheClipLengths) {
    Mercant& m = MakeMercant();
    const struct {
        const char* what;
        float value, expected;
    } cases[] = {
        {"ExchangeTime", m.ExchangeTime(), 1.2f}, {"TakeTime", m.TakeTime(), 2.0f},
        {"DropTime", m.DropTime(), 0.6f},         {"TakeOutTime", m.TakeOutTime(), 0.66f},
        {"TakeInTime", m.TakeInTime(), 1.25f},    {"TakeHideTime", m.TakeHideTime(), 0.5f},
        {"HappyTime", m.HappyTime(), 1.0f},       {"SadTime", m.SadTime(), 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.value, c.expected) << c.what;
    // DropTime depends on the exchange clip as well: it was 0.6 with the 1.2 second clip and falls
    // to 0 together with ExchangeTime once the clip is gone. A missing clip therefore means no
    // wait, not a null access.
    m.exchangeAnimation = nullptr;
    EXPECT_EQ(m.ExchangeTime(), 0);
    EXPECT_EQ(m.DropTime(), 0);
}

TEST_F(MerchantsTest, OneLookAndOneBodyOfTheLocationsGroupAreShown) {
    Mercant& m = MakeMercant();
    std::set<std::string> looks, bazaar;
    // The draws are random, so the loop is long enough to meet every choice. If the three looks
    // are equally likely, the chance of missing one in 30 draws is about 3 * (2/3)^30, or 1 in
    // 64,000.
    for (int i = 0; i < 30; ++i) {
        m.RandomizeModel();
        const auto shown = Shown(m.models);
        // Asserted, not merely expected, because the next line reads element 0.
        ASSERT_EQ(shown.size(), 1u);
        looks.insert(shown[0]);
        m.SetMercant(0);
        const auto body = Shown(Bodies(m));
        ASSERT_EQ(body.size(), 1u);
        bazaar.insert(body[0]);
    }
    EXPECT_EQ(looks.size(), 3u) << "every look drawn";
    EXPECT_EQ(bazaar, (std::set<std::string>{"Bazaar_A", "Bazaar_B"}));
    m.SetMercant(1);
    ASSERT_EQ(Shown(Bodies(m)).size(), 1u);
    // rfind with position 0 can match only at the start of the string, so a result of 0 means that
    // the name begins with "Oasis".
    EXPECT_EQ(Shown(Bodies(m))[0].rfind("Oasis", 0), 0u);
    // Valid indices are 0 and 1 here. An index past the end must still hide the Oasis body left on
    // by the call before, and a negative one must not bring any body back.
    m.SetMercant(2);
    EXPECT_TRUE(Shown(Bodies(m)).empty()) << "a location without a group shows no body";
    m.SetMercant(-1);
    EXPECT_TRUE(Shown(Bodies(m)).empty());
}

TEST_F(MerchantsTest, ItemAndHappyStatesGoBackToIdleAndMoodsCrossFade) {
    Mercant& m = MakeMercant();
    RunFrames(1);
    m.PlayExchange();
    EXPECT_TRUE(m.ModelAnimator->GetCurrentAnimatorStateInfo(0).IsName("MercantExchange"));
    // The two runs straddle the 1.2 second exchange clip: at 1.15 s the state still holds, at 1.25
    // s the merchant is idle again.
    RunSeconds(1.15f);
    EXPECT_TRUE(m.ModelAnimator->GetCurrentAnimatorStateInfo(0).IsName("MercantExchange"));
    RunSeconds(0.1f);
    EXPECT_TRUE(m.ModelAnimator->GetCurrentAnimatorStateInfo(0).IsName("MercantIdle"));
    m.PlaySad();
    RunFrames(1);
    EXPECT_TRUE(m.ModelAnimator->IsInTransition(0));
    // Longer than SadTime, which is 1 second. Unlike the exchange, the sad state has no return to
    // idle, so it must still be current.
    RunSeconds(1.1f);
    EXPECT_TRUE(m.ModelAnimator->GetCurrentAnimatorStateInfo(0).IsName("MercantSad")) << "and stays";
    // The walk is requested while the model is inactive, and the request must be dropped, not kept
    // until the model is shown again.
    m.ModelAnimator->gameObject().SetActive(false);
    m.PlayWalk();
    m.ModelAnimator->gameObject().SetActive(true);
    EXPECT_FALSE(m.ModelAnimator->GetCurrentAnimatorStateInfo(0).IsName("MercantWalk")) << "a hidden model";
    Transform& hand = *m.smallItemTr;
    GameObject& item = Create("Item", &hand.gameObject());
    m.HideItemInSmallHand();
    EXPECT_FALSE(item.ActiveSelf());
}

TEST_F(MerchantsTest, TheSpawnerNeedsALevelAndDressesForTheShownLocation) {
    OpenQuiet();
    MercantSpawner::isDebug = true;
    RunFrames(1);
    MercantSpawner& spawner = *MercantSpawner::Instance();
    ExpectError("Cant spawn mercants when level isn't created");
    spawner.SpawnMercants();
    EXPECT_TRUE(spawner.mercants.empty());
    ASSERT_EQ(CountLogged("Cant spawn mercants when level isn't created"), 1u);
    EXPECT_EQ(Lines().back().level, LogLevel::Error);

    // The error above shows that the quiet scene leaves the level unset, so it is set by hand
    // before the second attempt.
    Level::Instance = &Find<Level>("Level");
    LevelLocationManager::Instance()->locationData[1].locationToShow->Activate();
    // The list below is compared whole, so the lines of the failed attempt have to go first.
    log->Clear();
    spawner.SpawnMercants();
    ASSERT_EQ(spawner.mercants.size(), 3u);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"<color=#CC9933>MercantSpawner: SpawnMercants</color>",
                                                 "<color=#CC9933>MercantSpawner: SpawnMercants 0</color>",
                                                 "<color=#CC9933>MercantSpawner: SpawnMercants 1</color>",
                                                 "<color=#CC9933>MercantSpawner: SpawnMercants 2</color>"}));
    for (const auto& m : spawner.mercants) {
        // New merchants wait at the spawner's own origin; it is the mover that later puts them at
        // an entry point.
        EXPECT_EQ(m->transform().Parent(), &spawner.transform());
        EXPECT_EQ(m->transform().LocalPosition(), Vec3::zero);
        const auto body = Shown(Bodies(*m));
        ASSERT_EQ(body.size(), 1u);
        EXPECT_EQ(body[0].rfind("Oasis", 0), 0u) << "the second location is the shown one";
    }
    // The pointer is static while the level belongs to this test's scene, so it is cleared before
    // the next test.
    Level::Instance = nullptr;
}

TEST_F(MerchantsTest, TheMoverBringsInSendsOffAndSelectsOnlyWhilePlaying) {
    OpenQuiet();
    MercantMover::isDebug = true;
    Level::Instance = &Find<Level>("Level");
    LevelLocationManager::Instance()->ShowFirstLocation();
    MercantSpawner::Instance()->SpawnMercants();
    MercantMover& mover = *MercantMover::Instance();
    EXPECT_EQ(mover.moveActions.size(), 3u);
    RunFrames(1);

    mover.MoveMercantIn(1);
    Mercant& m = *MercantSpawner::Instance()->mercants[1];
    // No frame runs between the call and these checks, so the merchant must be placed at the first
    // entry point at once. The rotation is compared by angle, which tolerates rounding.
    const Transform& entry = *LevelLocation::Current->enterMercantPoints.front();
    EXPECT_EQ(m.transform().Position(), entry.Position());
    EXPECT_LT(Quat::Angle(m.transform().Rotation(), entry.Rotation()), 0.01f);
    EXPECT_TRUE(m.ModelAnimator->GetCurrentAnimatorStateInfo(0).IsName("MercantWalk"));
    EXPECT_EQ(MainData::Instance()->gameState, MainData::GameState::HoldInput);

    // One call starts the animation of both figures: the merchant's and the player's.
    mover.MoveMercantOut(1);
    EXPECT_TRUE(m.ModelAnimator->GetCurrentAnimatorStateInfo(0).IsName("MercantTakeSelf"));
    Player& player = *Player::Instance();
    EXPECT_TRUE(
        player.model->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("TraderTakeSelf"));

    log->Clear();
    mover.SelectNextMercant();
    EXPECT_EQ(mover.SelectedMercantId(), 0) << "not while the input is held";
    EXPECT_TRUE(Texts().empty());
    // Traced from a selection of 0: playing moves it to 1, a running animation still lets it move
    // to 2, and the next step wraps round to 0 as there are three merchants. The completed level
    // refuses the step; otherwise the last row would give 1.
    const std::vector<std::pair<MainData::GameState, int>> steps = {
        {MainData::GameState::PlayingGame, 1},
        {MainData::GameState::PlayingAnimation, 2},
        {MainData::GameState::PlayingGame, 0},
        {MainData::GameState::LevelComplete, 0}};
    for (const auto& [state, expected] : steps) {
        MainData::Instance()->gameState = state;
        mover.SelectNextMercant();
        EXPECT_EQ(mover.SelectedMercantId(), expected);
    }
    EXPECT_TRUE(Logged("<color=#4CB2E5>MercantMover: SelectMercant 0/2</color>"));
    mover.InitMercantPositions();
    EXPECT_EQ(mover.SelectedMercantId(), 0);
    Level::Instance = nullptr;
}

TEST_F(MerchantsTest, ThePlayerFigureStartsAtTheEndOfItsExchangeAndHoldsTheItems) {
    OpenQuiet();
    RunFrames(1);
    Player& player = *Player::Instance();
    const AnimatorStateInfo state = player.model->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(state.IsName("TraderExchange"));
    // A normalized time of 1 is the end of the clip. Only one frame has run, so the state was
    // entered at its end and not played through.
    EXPECT_GE(state.normalizedTime, 1.0f);
    GameObject& item = Create("Item");
    player.ShowItemInRecieveHand(item.transform());
    EXPECT_EQ(item.transform().Parent(), player.recieveTr.Get());
    // The Ref turns false once its object is destroyed, which the plain reference could not tell.
    // A frame is run before the check so that a deferred destruction has been carried out.
    Ref<GameObject> ref(item);
    player.AttachPlayerItem();
    RunFrames(1);
    EXPECT_FALSE(ref) << "cleared";
}

TEST_F(MerchantsTest, TheSceneBringsInTradesAndSendsAwayEachMerchantInTurn) {
    engine->LoadSceneFileNow("scenes/Merchants.json");
    MerchantsDriver& driver = Find<MerchantsDriver>("Merchants");
    RunSeconds(1);
    EXPECT_EQ(MainData::Instance()->gameState, MainData::GameState::HoldInput) << "a merchant is coming";
    Player& player = *Player::Instance();
    bool traded = false;
    // Polls every half second, for at most 20 seconds, and stops at the first finished visit. The
    // flag keeps an earlier sighting because the hand may be empty again by the time the visit
    // ends.
    for (int i = 0; i < 40 && driver.Visits() < 1; ++i) {
        RunSeconds(0.5f);
        traded = traded || player.recieveTr->ChildCount() > 0;
    }
    ASSERT_EQ(driver.Visits(), 1);
    EXPECT_TRUE(traded) << "the item changed hands";
    // The selection has moved on from 0 and the input is released, so the next visit can begin.
    EXPECT_EQ(MercantMover::Instance()->SelectedMercantId(), 1);
    EXPECT_EQ(MainData::Instance()->gameState, MainData::GameState::PlayingGame);
    RunSeconds(40);
    EXPECT_GE(driver.Visits(), 3);
    ExpectNoErrors();
}

TEST_F(MerchantsTest, WithoutALevelTheSceneSaysWhatIsMissingInsteadOfTrading) {
    nlohmann::json scene = AssetStore::Get().ReadJson("scenes/Merchants.json");
    // The edit relies on the driver being the first component of its object in the JSON. The
    // errors then follow from each other: without a level the spawner makes no merchants, and
    // without merchants the driver has nobody to bring in.
    for (auto& object : scene["objects"])
        if (object.value("name", "") == "Merchants")
            object["components"][0].erase("level");
    LoadSceneJson(scene);
    ExpectError("Cant spawn mercants when level isn't created");
    ExpectError("MerchantsDriver: the scene needs a mover, a spawner with its merchants");
    RunSeconds(1);
    EXPECT_EQ(Find<MerchantsDriver>("Merchants").Visits(), 0);
}

TEST_F(MerchantsTest, TheStrollerWalksItsPathAgainAndAgain) {
    engine->LoadSceneFileNow("scenes/Merchants.json");
    GameObject& stroller = *GameObject::Find("Stroller");
    Mercant& m = *stroller.GetComponent<Mercant>();
    RunFrames(1);
    EXPECT_TRUE(m.ModelAnimator->GetCurrentAnimatorStateInfo(0).IsName("MercantWalk"));
    EXPECT_EQ(Shown(Bodies(m)).size(), 1u);
    RunSeconds(4.5f);
    EXPECT_NEAR(stroller.transform().Position().x, 0, 0.2f) << "halfway along";
    // The walker crosses x = 0 halfway. 13.5 seconds after the start, one that had stopped at the
    // far end would stand above 0, so a negative x means a second run has begun.
    RunSeconds(9);
    EXPECT_LT(stroller.transform().Position().x, 0) << "back on its way after a restart";
    EXPECT_TRUE(m.ModelAnimator->GetCurrentAnimatorStateInfo(0).IsName("MercantWalk"));
}

} // namespace
} // namespace ec::test
