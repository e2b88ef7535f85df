// The level number on the race screen: the heads-up display names the level being raced.

#include "ui/LevelText.h"

#include "Engine.h"
#include "RaceTest.h"

namespace ec::test {
namespace {

struct LevelCase {
    int storedLevel;
    const char* shown;
    const char* next;
};

class LevelTextTest : public RaceTest, public ::testing::WithParamInterface<LevelCase> {
protected:
    // The label as the player sees it: "" while the heads-up display is not up.
    std::string Shown() {
        LevelText* level = FindObjectOfType<LevelText>();
        if (!level || !level->label || !Screen().playerStats ||
            !level->label->gameObject().ActiveInHierarchy())
            return "";
        return level->label->text;
    }
};

TEST_P(LevelTextTest, TheRaceScreenShowsTheCurrentLevel) {
    const LevelCase& c = GetParam();
    LoadGame({"levels/Level01_Meadow.json", "levels/Level04_Forest.json"}, c.storedLevel);
    ASSERT_TRUE(RunUntil([&] { return Screen().tapToStart; }, 5));
    ASSERT_TRUE(UIManager::Instance()->PressTapToPlay());
    RunFrames(2);
    EXPECT_EQ(Shown(), c.shown) << "accelerating";
    ASSERT_TRUE(TapUntilBraking(0.12f));
    EXPECT_EQ(Shown(), c.shown) << "braking";
    Data().IncreaceLevel();
    RunFrames(1);
    EXPECT_EQ(Shown(), c.next) << "a raised level shows at once";
}

// Past the two catalogue levels the number keeps counting.
INSTANTIATE_TEST_SUITE_P(Levels, LevelTextTest,
                         ::testing::Values(LevelCase{0, "LEVEL 1", "LEVEL 2"},
                                           LevelCase{1, "LEVEL 2", "LEVEL 3"},
                                           LevelCase{11, "LEVEL 12", "LEVEL 13"}),
                         [](const ::testing::TestParamInfo<LevelCase>& p) {
                             return "Stored" + std::to_string(p.param.storedLevel);
                         });

} // namespace
} // namespace ec::test
