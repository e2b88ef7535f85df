/*
 * Covers the short-lived effects that EffectsManager creates on request, and the particle burst of
 * EffectsCoffeeManager. The manager tests build a small template from inline JSON, make one
 * creating call and check placement, size and text before time moves. They then step to just
 * before and just after the effect's end, holding it through a Ref that turns false when it is
 * destroyed. The fixture supplies the scene around them: main camera, coroutine runner, canvas and
 * one manager.
 */
#include "CameraTest.h"
#include "Text.h"
#include "bonus/EarningItem.h"
#include "camera/CoinEntity3D.h"
#include "camera/EffectsCoffeeManager.h"
#include "camera/EffectsManager.h"
#include "camera/EffectsScript.h"
#include "toolkit/CoroutineActions.h"

namespace ec::test {
namespace {

class EffectsSpawnTest : public CameraTest {
protected:
    EffectsSpawnTest() {
        camera = &AddMainCamera({0, 1, -10});
        Create("CoroutineActions").AddComponent<CoroutineActions>();
        canvas = &MakeCanvas();
        effects = &Create("Effects").AddComponent<EffectsManager>();
    }

    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    EffectsManager* effects = nullptr;
};

TEST_F(EffectsSpawnTest, OneManagerPerSceneTracingItsSetUpWhenDebugging) {
    GameObject& copy = Create("EffectsCopy");
    copy.AddComponent<EffectsManager>();
    // The copy is looked for after a frame has passed, which gives its removal time to take
    // effect.
    RunFrames(1);
    EXPECT_EQ(GameObject::Find("EffectsCopy"), nullptr) << "a second manager removes itself";
    EXPECT_EQ(CountLogged("Destroying EffectsCopy, caused by one singleton instance"), 0u);
    EXPECT_EQ(EffectsManager::Instance().Get(), effects);

    // From here the fixture's effects pointer belongs to the scene left behind, so only next and
    // Instance() are used.
    engine->NewScene("Next");
    // The flag is static and read while the component is set up, so it has to be on before
    // AddComponent. It is cleared right after, or later tests would trace too.
    EffectsManager::isDebug = true;
    auto& next = Create("Effects").AddComponent<EffectsManager>();
    EffectsManager::isDebug = false;
    EXPECT_EQ(EffectsManager::Instance().Get(), &next);
    EXPECT_TRUE(Logged("<color=#000000>EffectsManager: EffectsManager.DebugEnabled</color>"));
}

TEST_F(EffectsSpawnTest, ShineIsPlacedSmallUnderItsParentAndRemovedAfterItsDuration) {
    // The template's scale of 3 is there to be overruled: the effect must come out at 0.1 whatever
    // the template says.
    effects->shinePrefab = &LoadTemplate(R"({"name": "Shine", "scale": [3, 3, 3]})", "shine.json");
    GameObject& parent = Create("Button");
    effects->CreateShineEffect(parent.transform(), {0, 0.5f, -1}, 0.5f);
    ASSERT_EQ(parent.transform().ChildCount(), 1);
    Ref<GameObject> shine(parent.transform().GetChild(0).gameObject());
    EXPECT_EQ(shine->transform().LocalPosition(), (Vector3{0, 0.5f, -1}));
    EXPECT_EQ(shine->transform().LocalScale(), (Vector3{0.1f, 0.1f, 0.1f}));
    // The two waits stop at 0.45 s and 0.55 s, on either side of the 0.5 s duration.
    RunSeconds(0.45f);
    EXPECT_TRUE(shine);
    RunSeconds(0.1f);
    EXPECT_FALSE(shine);
}

TEST_F(EffectsSpawnTest, EarningPopUpSitsAtTheScreenPointOfTheWorldPositionAndShowsTheAmount) {
    effects->earningPrefab = &LoadTemplate(R"({"name": "EarningPopup", "components": [
        {"component": "RectTransform"}, {"component": "EarningItem", "earnText": "Label"}],
        "children": [{"name": "Label", "components": [{"component": "RectTransform"}, {"component": "Text"}]}]})",
                                           "earning.json");
    GameObject& panel = Create("EarningPanel", &canvas->gameObject());
    panel.AddComponent<RectTransform>();
    effects->earningPanel = &panel.transform();
    const Vector3 world{1, 2, 3};
    effects->CreateEarningEffect(world, 1500);
    ASSERT_EQ(panel.transform().ChildCount(), 1);
    Ref<GameObject> popUp(panel.transform().GetChild(0).gameObject());
    // On an overlay canvas a world position is a screen position in pixels, so x and y can be
    // compared directly; depth is left out.
    const Vector3 screen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(popUp->transform().Position().x, screen.x, 1e-3);
    EXPECT_NEAR(popUp->transform().Position().y, screen.y, 1e-3);
    EXPECT_EQ(popUp->transform().Find("Label")->gameObject().GetComponent<Text>()->text, "1.50k");
    RunSeconds(0.95f);
    EXPECT_TRUE(popUp);
    RunSeconds(0.1f);
    EXPECT_FALSE(popUp) << "gone one second later";
}

TEST_F(EffectsSpawnTest, MoneyLabelShowsPlusTheAmountRisesAndIsGoneAfterItsTime) {
    effects->oldMoneyEffectPrefab = &LoadTemplate(R"({"name": "MoneyLabel", "rotation": [0, 0, 10],
        "components": [{"component": "RectTransform"}, {"component": "Text"},
                       {"component": "EffectsScript", "moneyText": ""}]})",
                                                  "label.json");
    GameObject& parent = Create("Labels", &canvas->gameObject());
    parent.AddComponent<RectTransform>();
    effects->oldMoneyEffectTr = &parent.transform();
    // The last two arguments are the lifetime in seconds and the rising speed. With 2 and 40 the
    // label has climbed 40 units after one second and still exists at 1.95 s, but not at 2.05 s.
    effects->SpawnOldMoneyEffect({200, 300, 0}, 1500, 2, 40);
    ASSERT_EQ(parent.transform().ChildCount(), 1);
    Ref<GameObject> label(parent.transform().GetChild(0).gameObject());
    EXPECT_EQ(label->GetComponent<Text>()->text, "+1.50k");
    EXPECT_NEAR(Quat::Angle(label->transform().Rotation(), Quat::Euler(0, 0, 10)), 0, 0.01)
        << "the template's rotation";
    const Vector3 start = label->transform().Position();
    EXPECT_NEAR(start.x, 200, 1e-3);
    EXPECT_NEAR(start.y, 300, 1e-3);
    RunSeconds(1);
    EXPECT_NEAR(label->transform().Position().y - start.y, 40, 1) << "40 units a second along world up";
    RunSeconds(0.95f);
    EXPECT_TRUE(label);
    RunSeconds(0.1f);
    EXPECT_FALSE(label);
}

TEST_F(EffectsSpawnTest, ASingleCoinRunsAtItsSizeFacesTheCameraRisesAndIsRemoved) {
    effects->coinPrefab = &LoadTemplate(R"({"name": "Coin3D", "components": [
        {"component": "CoinEntity3D", "animator": ""}, {"component": "Animator"}]})",
                                        "coin3d.json");
    const Vector3 position{2, 0, 5};
    for (bool face : {false, true}) {
        SCOPED_TRACE(face ? "facing the camera" : "as the template");
        effects->Create3DCoinEffect(position, 0.5f, 1, 2, face);
        // The coin of the previous round is destroyed before this one is made, so the last entry
        // found is the new coin.
        CoinEntity3D* coin = FindObjectsOfType<CoinEntity3D>().back();
        Ref<GameObject> go(coin->gameObject());
        EXPECT_EQ(go->transform().Parent(), nullptr) << "at the scene root";
        EXPECT_EQ(go->transform().LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
        EXPECT_EQ(coin->speed, 2);
        EXPECT_EQ(coin->animator->speed, 2) << "one number drives the animation and the rise";
        // From (2, 0, 5) the camera at (0, 1, -10) lies along (-2, 1, -15), nearly opposite to the
        // template's forward axis, so the two cases of the loop can't be mistaken for each other.
        const Vector3 toCamera = Vec3::Normalized(camera->transform().Position() - position);
        if (face) {
            EXPECT_NEAR(Vec3::Distance(go->transform().Forward(), toCamera), 0, 1e-4);
        } else {
            EXPECT_EQ(go->transform().Forward(), Vec3::forward);
        }
        RunSeconds(0.5f);
        // The coin starts at height 0 and rises 2 units a second, which makes 1 after half a
        // second.
        EXPECT_NEAR(go->transform().Position().y, 1, 0.05);
        RunSeconds(0.55f);
        EXPECT_FALSE(go);
    }
}

TEST_F(EffectsSpawnTest, CoffeeBurstScattersFromNearTheTopAndThenDriftsIntoTheIcon) {
    GameObject& aspect = Create("Aspect");
    aspect.transform().SetPosition({2, 0, 0});
    GameObject& icon = Create("EnergyIcon", &canvas->gameObject());
    icon.AddComponent<RectTransform>();
    icon.transform().SetPosition({100, 800, 0});
    GameObject& go = Create("CoffeeBurst");
    auto& ps = go.AddComponent<ParticleSystem>();
    // With the system's own emission off, the particles counted below come from PlayEffect alone.
    ps.emission.enabled = false;
    auto& coffee = go.AddComponent<EffectsCoffeeManager>();
    coffee.aspectTr = &aspect.transform();
    coffee.energyIconTr = icon.GetComponent<RectTransform>();
    coffee.particleCount = {5, 8};
    ASSERT_EQ(coffee.rewardPS.Get(), &ps) << "taken on creation";

    coffee.PlayEffect();
    EXPECT_TRUE(ps.isPlaying());
    const int n = ps.particleCount();
    // The upper end is excluded here: {5, 8} gives 5, 6 or 7 particles. The coin burst's range
    // includes both of its ends.
    EXPECT_GE(n, 5);
    EXPECT_LT(n, 8);
    // For the 540 x 960 screen this is (135, 266.7, 0).
    const Vector3 start{540 / 2.0f * 0.5f, 960 / 2.0f / 1.8f, 0};
    for (const Particle& p : ps.Particles()) {
        EXPECT_NEAR(Vec3::Distance(p.position, start), 0, 1e-3);
        EXPECT_LE(glm::length(p.velocity), 30.001f);
        EXPECT_EQ(p.startSize, 25);
        EXPECT_EQ(p.startLifetime, 1000);
    }
    // By now the scatter is over and the second phase has begun, in which the remaining lifetime
    // of 1000 s has been cut to 12 s.
    RunSeconds(0.4f);
    RunFrames(1);
    // The icon at (100, 800, 0) becomes (50, 400, 0).
    const Vector3 target = icon.transform().Position() / 2.0f; // the icon in particle space
    std::vector<float> gaps;
    for (const Particle& p : ps.Particles()) {
        EXPECT_NEAR(p.remainingLifetime, 12, 2 * kFrameTime);
        gaps.push_back(Vec3::Distance(p.position, target));
    }
    ASSERT_EQ(gaps.size(), static_cast<size_t>(n));
    // Half a second short of the 12 s, so the particles are near the icon but none has expired,
    // and each index still refers to the particle whose gap was stored.
    RunSeconds(11.5f);
    ASSERT_EQ(ps.particleCount(), n);
    // Each particle must have covered at least 94 % of its own gap. From the start point itself
    // the gap is about 158 units, which leaves less than 9.5.
    for (int i = 0; i < n; ++i)
        EXPECT_LT(Vec3::Distance(ps.Particles()[i].position, target), gaps[i] * 0.06f)
            << "nearly at the icon after 12 s";
}

} // namespace
} // namespace ec::test
