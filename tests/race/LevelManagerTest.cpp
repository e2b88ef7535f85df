// The level manager: choosing the catalogue template for a level number, and its refusals.

#include "RaceTest.h"
#include "economy/CacheUtil.h"

#include <fmt/format.h>
#include <limits>
#include <set>

namespace ec::test {
namespace {

// There is no SetUp here: each test loads the game itself, as the catalogue and the stored level
// are what it varies.
class LevelManagerTest : public RaceTest {
protected:
    // The first five paths in order, so that numbers 0 to 4 name a template of their own and
    // higher ones lie past the end.
    std::vector<std::string> FiveLevels() {
        return {AllLevels()[0], AllLevels()[1], AllLevels()[2], AllLevels()[3], AllLevels()[4]};
    }
};

TEST_F(LevelManagerTest, PastTheCatalogueEveryCreationDrawsATemplateButTheNumberKeepsCounting) {
    LoadGame(FiveLevels());
    Ref<LevelManager> levels = LevelManager::Instance();
    // Number 7 is past the five entries, yet it is kept and stored as it is, not cut down to a
    // catalogue index.
    levels->CreateLevel(7, true);
    EXPECT_EQ(Data().currentLevel, 7);
    EXPECT_EQ(KeyValueStore::Shared().GetInt("currentLevel", -1), 7);
    std::set<int> drawn;
    for (int i = 0; i < 20; ++i) {
        levels->CreateLevel(7, false);
        RunFrames(1);
        int id = levels->GetLevelIdInList();
        EXPECT_GE(id, 0);
        EXPECT_LT(id, 5);
        drawn.insert(id);
    }
    // The draw is random, so the test asks only for two different templates. With even,
    // independent draws, twenty equal ones would have a chance of 1 in 5 to the power 19.
    EXPECT_GT(drawn.size(), 1u) << "a restart of level 7 may clone another template";
    EXPECT_EQ(Data().currentLevel, 7);
    EXPECT_EQ(FindObjectsOfType<Level>().size(), 1u) << "one level at a time";
}

TEST_F(LevelManagerTest, OnlyTheLevelsCreatedAreBuiltFromTheCatalogue) {
    // Lists the engine's templates that carry a Level, in the engine's order, and passes over
    // others such as carts. The comparisons below check that order too.
    auto built = [&] {
        std::vector<std::string> names;
        for (const auto& t : engine->Templates())
            if (t->GetComponent<Level>())
                names.push_back(t->name);
        return names;
    };
    // All eight levels are in the catalogue here, but only the one created at launch may have been
    // built.
    LoadGame();
    EXPECT_EQ(built(), std::vector<std::string>{"Level01_Meadow"});
    LevelManager::Instance()->CreateLevel(3, false);
    RunFrames(1);
    EXPECT_EQ(LevelManager::Instance()->currentLevel->gameObject().name, "Level04_Forest(Clone)");
    EXPECT_EQ(built(), (std::vector<std::string>{"Level01_Meadow", "Level04_Forest"}));
}

TEST_F(LevelManagerTest, ANegativeStoredLevelPlaysTheFirstLevelWithAnError) {
    // The smallest 32-bit value is included because it cannot be negated without overflow.
    for (int stored : {-1, -3, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(stored);
        // Announced before LoadGame, since the error is logged during the load. This is the start
        // of the message; the full text is checked afterwards.
        ExpectError(
            fmt::format("MainData: the stored \"currentLevel\" is {}, below the first level", stored));
        // The passes share one process, so a value cached in the former pass could otherwise stand
        // in for the one just stored.
        CacheUtil::ForgetAll(); // a new launch
        LoadGame(FiveLevels(), stored);
        EXPECT_TRUE(Logged(fmt::format(
            "MainData: the stored \"currentLevel\" is {}, below the first level; playing level 0", stored)));
        EXPECT_EQ(Data().currentLevel, 0);
        ASSERT_TRUE(LevelManager::Instance()->currentLevel) << "the game plays on";
        EXPECT_EQ(LevelManager::Instance()->GetLevelIdInList(), 0);
        // The bad number has been replaced in the store as well, so the next launch would start
        // from 0.
        EXPECT_EQ(KeyValueStore::Shared().GetInt("currentLevel", -1), 0);
    }
}

TEST_F(LevelManagerTest, TheDesignersOverrideLoadsTheSameTemplateAndWarnsEachTime) {
    LoadGame(FiveLevels());
    Ref<LevelManager> levels = LevelManager::Instance();
    // Set after the load, so the level created at launch gives no warning and the three calls
    // below account for all three.
    levels->alwaysLoadLevelId = 2;
    const std::string warning =
        "<color=yellow>Caution, alwaysLoadLevelId is not -1, so it will load always the "
        "same level! levelId: 2</color>";
    // Two numbers within the catalogue and one past its end: the override wins over both the
    // direct choice and the draw.
    for (int number : {0, 3, 9}) {
        levels->CreateLevel(number, false);
        EXPECT_EQ(levels->GetLevelIdInList(), 2);
    }
    EXPECT_EQ(CountLogged(warning), 3u);
}

TEST_F(LevelManagerTest, ABrokenCatalogueLeavesNoLevel) {
    struct Case {
        std::vector<std::string> catalogue;
        int number;
        std::vector<std::string> errors;
    };
    // In order: no entries, an empty entry, a number below the first, and a template that is no
    // level.
    const Case cases[] = {
        {{}, 0, {"You forgot fill level data?", "levelDatas is empty!"}},
        {{AllLevels()[0], ""}, 1, {"levelDatas at index 1 is null"}},
        {{AllLevels()[0]}, -3, {"levelDatas is out of range db:1, id:-3"}},
        {{"carts/PlayerCart.json"}, 0, {"levelDatas at index 0 (PlayerCart) has no Level on its root"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errors.front());
        // The load creates a level and may log the same errors, so they are announced before it.
        for (const auto& e : c.errors)
            ExpectError(e);
        LoadGame(c.catalogue);
        // Messages from the load are dropped, so those found below come from the explicit
        // CreateLevel call.
        log->Clear();
        LevelManager::Instance()->CreateLevel(c.number, true);
        for (const auto& e : c.errors)
            EXPECT_TRUE(Logged(e)) << e;
        // In the second and third cases the load could create a good level 0 first. It must be
        // gone too: a refused creation does not leave the former level in play.
        EXPECT_FALSE(LevelManager::Instance()->currentLevel);
        EXPECT_FALSE(Level::Instance);
        RunFrames(1);
        EXPECT_TRUE(FindObjectsOfType<Level>().empty());
    }
}

TEST_F(LevelManagerTest, TheCatalogueIndexOfTheCurrentLevelFollowsItsName) {
    LoadGame(FiveLevels());
    Ref<LevelManager> levels = LevelManager::Instance();
    levels->CreateLevel(4, false);
    EXPECT_EQ(levels->GetLevelIdInList(), 4);
    // The index is looked up from the object's name, so a renamed level is no longer found and
    // gives -1, the same answer as having no level.
    levels->currentLevel->gameObject().name = "Renamed";
    EXPECT_EQ(levels->GetLevelIdInList(), -1);
    levels->DestroyCurrentLevel();
    EXPECT_EQ(levels->GetLevelIdInList(), -1);
}

TEST_F(LevelManagerTest, TheEditorCheckNamesEveryEmptyEntry) {
    ExpectError("levelDatas at index 1 is null");
    ExpectError("levelDatas at index 3 is null");
    LoadGame({AllLevels()[0], "", AllLevels()[1], ""});
    // Cleared so that the messages below are those of CheckAllLevels and not left over from the
    // load.
    log->Clear();
    LevelManager::Instance()->CheckAllLevels();
    EXPECT_TRUE(Logged("levelDatas at index 1 is null"));
    EXPECT_TRUE(Logged("levelDatas at index 3 is null"));
    EXPECT_FALSE(Logged("levelDatas at index 0 is null"));
}

} // namespace
} // namespace ec::test
