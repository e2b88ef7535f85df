/*
 * Holds the effect data files to what the code expects of them: components that must be present,
 * references that must be set, animator states that are played by name and delays that must fit a
 * lifetime. Most checks read the loaded templates as they are, while the pop-up test makes an
 * instance and lets time run. A failure here may lie in a JSON file as well as in the code.
 */
#include "AssetStore.h"
#include "CameraTest.h"
#include "Text.h"
#include "bonus/EarningItem.h"
#include "camera/CoinEntity3D.h"
#include "camera/EffectsScript.h"
#include "camera/LevelCompleteExplosion.h"

#include <filesystem>

namespace ec::test {
namespace {

// The effects' data files under assets/effects load and fit the code that uses them.
class ContentTest : public CameraTest {};

TEST_F(ContentTest, EveryLevelOfTheCatalogueHasAFourCornerSky) {
    int levels = 0;
    // The list of levels is the directory itself, so adding levels/x.json without
    // effects/backgrounds/x.json fails here with no change to the test.
    for (const auto& entry : std::filesystem::directory_iterator(AssetsDir() + "/levels")) {
        if (entry.path().extension() != ".json")
            continue;
        const std::string level = entry.path().stem().string();
        SCOPED_TRACE(level);
        ++levels;
        auto sky = AssetStore::Get().Load<Material>("effects/backgrounds/" + level + ".json");
        ASSERT_NE(sky, nullptr);
        EXPECT_EQ(sky->shader()->name, "Edgecart/Gradient4");
        // Looks through the material's own property list instead of asking for four colours, so a
        // corner absent from the file counts as missing: three set corners give 3.
        int corners = 0;
        for (const char* corner :
             {"_TopLeftColor", "_TopRightColor", "_BottomLeftColor", "_BottomRightColor"})
            for (const auto& p : sky->Properties())
                corners += p.id == Shader::PropertyToID(corner);
        EXPECT_EQ(corners, 4) << "every corner set by the material itself";
        EXPECT_NE(sky->GetColor("_TopLeftColor"), sky->GetColor("_BottomLeftColor")) << "a gradient";
    }
    // Without a lower bound the test would pass on an empty levels directory, where the loop
    // checks nothing.
    EXPECT_GE(levels, 8);
}

TEST_F(ContentTest, TheSingleCoinAndThePopUpsCarryWhatTheManagerCalls) {
    const GameObject& coin = AssetStore::Get().LoadTemplate("effects/Coin3D.json");
    const CoinEntity3D* entity = coin.GetComponent<CoinEntity3D>();
    ASSERT_NE(entity, nullptr);
    ASSERT_TRUE(entity->animator);
    EXPECT_TRUE(entity->animator->HasState("Show"));

    const GameObject& popUp = AssetStore::Get().LoadTemplate("effects/EarningPopup.json");
    const EarningItem* earning = popUp.GetComponent<EarningItem>();
    ASSERT_NE(earning, nullptr);
    EXPECT_TRUE(earning->earnText);
    ASSERT_TRUE(earning->animator);
    EXPECT_TRUE(earning->animator->HasState("Show"));

    const GameObject& label = AssetStore::Get().LoadTemplate("effects/MoneyLabel.json");
    ASSERT_NE(label.GetComponent<EffectsScript>(), nullptr);
    EXPECT_TRUE(label.GetComponent<EffectsScript>()->moneyText);

    for (const char* path : {"effects/CoinBurst.json", "effects/BurstCoin.json", "effects/Shine.json"})
        EXPECT_NO_THROW(AssetStore::Get().LoadTemplate(path)) << path;
    EXPECT_NE(AssetStore::Get().LoadTemplate("effects/Shine.json").GetComponent<ParticleSystem>(), nullptr);
}

TEST_F(ContentTest, ThePopUpShowsTheAmountAnimatesAndLeavesAfterASecond) {
    Canvas& canvas = MakeCanvas();
    const GameObject& original = AssetStore::Get().LoadTemplate("effects/EarningPopup.json");
    GameObject& popUp = Instantiate(original, &canvas.transform());
    // Taken while the pop-up lives, because the plain reference can't be used to ask whether it
    // has been destroyed.
    Ref<GameObject> ref(popUp);
    EarningItem& earning = *popUp.GetComponent<EarningItem>();
    earning.SetAndShow(1500);
    EXPECT_EQ(earning.earnText->text, "1.50k");
    // No frame has run yet, so SetAndShow itself must put the animator into the state.
    EXPECT_TRUE(earning.animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));
    RunSeconds(0.5f);
    EXPECT_NEAR(popUp.transform().Find("Content")->LocalScale().x, 1, 0.01) << "popped up";
    // Together with the first wait this makes 1.05 s, just past the pop-up's life of one second.
    RunSeconds(0.55f);
    EXPECT_FALSE(ref);
}

TEST_F(ContentTest, TheCompletionSequencePlaysEverySystemWithinItsLifetime) {
    const GameObject& original = AssetStore::Get().LoadTemplate("effects/LevelCompleteExplosion.json");
    const auto* explosion = original.GetComponent<LevelCompleteExplosion>();
    ASSERT_NE(explosion, nullptr);
    ASSERT_GE(explosion->m_data.size(), 3u);
    float last = 0;
    for (const auto& d : explosion->m_data) {
        ASSERT_TRUE(d.ps);
        // A system outside this hierarchy would not be part of the template, so each entry has to
        // point below its root.
        EXPECT_TRUE(d.ps->gameObject().transform().IsChildOf(original.transform()));
        EXPECT_FALSE(d.ps->main.playOnAwake) << "the sequence starts it";
        EXPECT_FALSE(d.ps->main.loop);
        // Equal delays are allowed. As the order is rising, last ends up as the greatest delay,
        // which is then compared with the lifetime.
        EXPECT_GE(d.m_delay, last) << "in order of their delays";
        last = d.m_delay;
    }
    EXPECT_LT(last, explosion->m_lifetime);
}

} // namespace
} // namespace ec::test
