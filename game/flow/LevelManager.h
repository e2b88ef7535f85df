#pragma once
// LevelManager: turns a level number into a playable level. It picks the catalogue template for the number
// (a random one once the number is past the catalogue), clones it, gives the background the level's
// material, initialises both carts, puts the camera at the start view and shows the tap-to-start panel. It
// also destroys the level, restarts the round system for a new match, and offers checks of the catalogue.
// The race reaches the current level's tuning through LevelManager::Instance()->currentLevel.

#include "flow/Level.h"
#include "flow/RoundSystem.h"
#include "toolkit/SingletonBehaviour.h"

namespace ec {

class LevelManager : public SingletonBehaviour<LevelManager> {
    EC_COMPONENT(LevelManager, SingletonBehaviour<LevelManager>)

    static constexpr SingletonConfig kSingleton{.setUp = SingletonSetUp::Initialize};
    static inline bool isDebug = false;
    static inline Color debugColor{0, 0, 0, 0};

    Ref<RoundSystem> roundSystem;
    Ref<Level> currentLevel;
    // Catalogue index of the level last selected.
    int32_t currentIndex = 0;
    // When not -1, every creation uses this catalogue index (a designer's override).
    int32_t alwaysLoadLevelId = -1;

    template <class V>
    void Reflect(V& v) {
        v.Field("alwaysLoadLevelId", alwaysLoadLevelId);
        v.Method("CheckAllLevels", &LevelManager::CheckAllLevels);
    }

    // CreateLevel(MainData.currentLevel, true).
    void CreateCurrentLevel();
    // Replaces the current level with the level for level number `index`; when isRewriteMainDataLevelId,
    // the number becomes the stored current level.
    void CreateLevel(int32_t index, bool isRewriteMainDataLevelId);
    void DestroyCurrentLevel();
    // Mission started for the stored level, then a new match.
    void RestartRoundSystem();
    void FinishRound(RoundSystem::RoundResult roundResult);
    // Catalogue index of the current level, or -1.
    int32_t GetLevelIdInList() const;
    bool IsLevelValidLogs(int32_t levelId) const;
    void CheckAllLevels() const;

private:
    void Initialize() override;
};

} // namespace ec
